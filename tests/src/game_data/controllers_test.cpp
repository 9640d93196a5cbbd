/*
 * Checks how a player's controller number, the stored device identity and the per-device input
 * profile stay in step while devices come and go and menu rows are stepped. A typical test plugs
 * devices into a fake backend, writes words straight into a player's record, calls into the store,
 * then reads back the record, the input store and the log. The number in a record counts
 * controllers from 1, with 0 for the keyboard, while players and profile lists are indexed from 0
 * and log lines name players from 1. Profiles are made on first use, so some calls must come
 * before a profile is read.
 */
#include "game_data/controllers.hpp"

#include <string>

#include "game_data/button_prompts.hpp"
#include "game_data_fixture.hpp"
#include "strings/language_text.hpp"
#include "gfx/buttons/player_binding.hpp"
#include "input/controller_table.hpp"
#include "input/profiles.hpp"
#include "zelk/test/fake_pads.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::test {
namespace {

namespace pf = player_field;
using players_store::ProfileAction;

// Players over an input store of their own and a fake device backend: controllers plugged in
// are listed by the backend and added to the store's table in order; a pulled-out controller
// keeps its entry, which names no device until a new one takes it.
class Controllers : public GameDataTest {
  protected:
    input::InputStore store;
    std::unique_ptr<FakePadsInstalled> pads = std::make_unique<FakePadsInstalled>();
    ProgramLog log;
    // Gives the devices of a test different tags, which a test can read back as the first word of
    // a device's identity. start_over leaves it running, so a tag is not used again within a test.
    std::uint8_t next_tag = 1;

    // Plugs a device in and lists it in the table; returns its place in the backend's list.
    std::size_t plug(const std::string& name, std::optional<std::string> serial = std::nullopt,
                     std::uint8_t device_class = input::class_gamepad, std::uint8_t style = input::no_picture_style) {
        input::DeviceInfo info = fake_device(name, next_tag++, 0x3F, device_class);
        info.serial = std::move(serial);
        info.picture_style = style;
        // The backend and the table must be given the same description: the backend says what is
        // connected, the table gives the controller its number. The returned place belongs to the
        // backend and is what unplug takes; it is not the number written into a player's record.
        const std::size_t place = (*pads)->plug(info);
        EXPECT_TRUE(input::store::add_controller(store, info).value());
        return place;
    }
    void unplug(std::size_t place) { (*pads)->pull(place); }
    // A fresh backend, an empty table and no stored identities.
    void start_over() {
        // The old backend has to be destroyed before the new one is built. Assigning make_unique
        // straight over it would construct the new one first and run the old one's destructor
        // afterwards.
        pads.reset();
        pads = std::make_unique<FakePadsInstalled>();
        store.identities.write({});
        std::lock_guard guard(store.table_lock);
        store.table = {};
    }
    // Takes the player's index from 0, so identity(0) belongs to the player the log calls player
    // 1.
    std::optional<options::document::DeviceId> identity(std::uint32_t player) {
        return store.identities.read().at(player);
    }
    // Matches a whole line exactly, anywhere in the log. A test clears the log before the call it
    // examines, so that an earlier line cannot satisfy the check.
    bool logged(const std::string& line) {
        const auto lines = log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(Controllers, TwoPadsOfOneNameAreTheFirstAndSecondOfThatName) {
    plug("Pad");
    plug("Wheel", "W-1");
    plug("Pad");
    const auto devices = players_store::connected_devices(store);
    ASSERT_EQ(devices.size(), 3u);
    // nth_of_name takes an index from 0 into the device list but counts equal names from 1. Index
    // 2 is the third device yet only the second \"Pad\", since the wheel between them has another
    // name.
    EXPECT_EQ(players_store::nth_of_name(devices, 0)->nth, 1u);
    EXPECT_EQ(players_store::nth_of_name(devices, 2)->nth, 2u);
    EXPECT_EQ(players_store::nth_of_name(devices, 1)->serial, "W-1");
    EXPECT_FALSE(players_store::nth_of_name(devices, 3));

    // Here the argument is a controller number from 1, so 3 is the device at index 2. Numbers 0, 4
    // and 17 lie outside the three entries and give nothing.
    const auto second = players_store::controller_identity(store, 3);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, (options::document::DeviceId{"Pad", std::nullopt, 2}));
    EXPECT_EQ(second->device.identity[0], 3u);
    for (const std::uint32_t none : {0u, 4u, 17u}) EXPECT_FALSE(players_store::controller_identity(store, none)) << none;
}

TEST_F(Controllers, AControllerThePlatformNoLongerListsHasNoIdentity) {
    unplug(plug("Pad"));
    // The entry stays in the list with an empty name instead of being removed, so the numbers of
    // controllers behind it do not shift under the players who hold them.
    ASSERT_EQ(players_store::connected_devices(store).size(), 1u);
    EXPECT_EQ(players_store::connected_devices(store).at(0).name, "");
    EXPECT_FALSE(players_store::controller_identity(store, 1));
}

// Pads without serials are told apart only by their count within the name. If the first is pulled,
// the remaining pad becomes number 1 of \"Pad\" and no longer matches the stored count of 2; if
// the second is pulled, its device is gone. Both ways the player falls back to 0 instead of being
// moved to a pad that may be the wrong one.
TEST_F(Controllers, UnpluggingEitherOfTwoPadsUnbindsThePlayerOnTheSecond) {
    for (const int gone : {0, 1}) {
        start_over();
        // Elements of a braced list are evaluated left to right, so places[0] is the first pad and
        // places[1] the second.
        const std::size_t places[] = {plug("Pad"), plug("Pad")};
        set_player_word(0, pf::controller, 2);
        players_store::rebind_controllers(*owners, store);  // takes the identity of the second pad
        ASSERT_EQ(identity(0), (options::document::DeviceId{"Pad", std::nullopt, 2}));
        EXPECT_EQ(player_word(0, pf::controller), 2u);

        // The first rebind may have logged too; clearing here ties the line looked for below to
        // the second one.
        log.clear();
        unplug(places[gone]);
        players_store::rebind_controllers(*owners, store);
        EXPECT_EQ(player_word(0, pf::controller), 0u) << gone;
        EXPECT_TRUE(logged("input: player 1's controller 2 -> 0 (Pad)")) << gone;
    }
}

TEST_F(Controllers, AStoredSerialFollowsItsDeviceAndUnboundPlayersStayOnTheKeyboard) {
    unplug(plug("Wheel", "A"));
    plug("Wheel", "B");
    // Serial \"B\" sits at number 2, because the pulled-out wheel still occupies number 1. The
    // player's record is set to 1 on purpose: the rebind has to follow the identity and correct
    // the number, not trust the number and overwrite the identity.
    store.identities.lock()->at(1) = options::document::DeviceId{"Wheel", "B", 1};
    set_player_word(1, pf::controller, 1);  // the pulled-out wheel's place
    set_player_word(2, pf::controller, 5);  // past the list, without an identity
    log.clear();
    players_store::rebind_controllers(*owners, store);
    EXPECT_EQ(player_word(1, pf::controller), 2u);
    EXPECT_TRUE(logged("input: player 2's controller 1 -> 2 (Wheel)"));
    EXPECT_EQ(player_word(2, pf::controller), 0u);
    EXPECT_TRUE(logged("input: player 3's controller 5 -> 0 (none)"));
    EXPECT_FALSE(identity(2));
    EXPECT_EQ(player_word(0, pf::controller), 0u);
}

// Stepping runs through a ring of the keyboard and the listed controllers. With two devices the
// ring is 0, 1, 2, so previous from 0 gives 2 and next from 2 gives 0. With none it holds only 0,
// and a step still succeeds.
TEST_F(Controllers, NextAndPreviousStepThroughTheKeyboardAndTheControllers) {
    set_current_player(0);
    // No controller: both stay on the keyboard.
    ASSERT_TRUE(players_store::next_controller(*owners, store).ok());
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    ASSERT_TRUE(players_store::previous_controller(*owners, store).ok());
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    // The signal is not a running count: it reads 2 here after steps that end on the keyboard, and
    // 1 below after a further step that ends on a device.
    EXPECT_EQ(store.change_signal.load(), 2u);

    plug("Pad", "S1");
    plug("Stick");
    set_player_word(0, pf::sensitivity_level, 3);
    // The four codes are packed into one word with the lowest byte first, so 0x04030201 must come
    // out in the choice as 1, 2, 3, 4.
    set_player_word(0, pf::pedal_axis_codes, 0x04030201);
    log.clear();
    ASSERT_TRUE(players_store::previous_controller(*owners, store).ok());  // 0 -> 2
    EXPECT_EQ(player_word(0, pf::controller), 2u);
    EXPECT_TRUE(logged("input: player 1 chose \"Stick\" (serial number none, number 1 of that name)"));
    EXPECT_EQ(identity(0), (options::document::DeviceId{"Stick", std::nullopt, 1}));
    const input::ControllerChoice settings = store.choice.read();
    // The choice holds an index from 0 where the record holds a number from 1: controller 2 is
    // active 1. With no controller chosen yet it holds -1.
    EXPECT_EQ(settings.active, 1);
    EXPECT_EQ(settings.level, 3u);
    EXPECT_EQ(settings.response_mode, 2);
    EXPECT_EQ(settings.pedal_axis_codes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(store.change_signal.load(), 1u);

    ASSERT_TRUE(players_store::next_controller(*owners, store).ok());  // 2 -> 0
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    EXPECT_TRUE(logged("input: player 1 chose no controller"));
    // Going back to the keyboard also drops the stored identity; otherwise a later rebind could
    // put the player back on the device just left.
    EXPECT_FALSE(identity(0));
}

// The step writes the new number before the level is examined. With level 4 the call fails, yet
// the record has already gone from 0 to 1, while the shared choice still holds its starting -1. A
// caller must not take the error to mean that nothing changed.
TEST_F(Controllers, ASensitivityPastThreeIsRefusedWithTheNumberKept) {
    plug("Pad");
    set_current_player(0);
    set_player_word(0, pf::sensitivity_level, 4);
    EXPECT_EQ(players_store::next_controller(*owners, store).error().text, "a controller sensitivity level past 3");
    EXPECT_EQ(player_word(0, pf::controller), 1u);
    EXPECT_EQ(store.choice.read().active, -1);

    // Players are numbered 0 to 3, so 4 stands for no current player. The page gives a different
    // message from the stepping calls.
    set_current_player(4);
    EXPECT_EQ(players_store::next_controller(*owners, store).error().text, "no current player");
    EXPECT_EQ(players_store::profile_action(*owners, store, ProfileAction::NextButtonIcons).error().text,
              "no current player");
    EXPECT_EQ(players_store::controller_page(*owners, store).error().text, "no current player record");
}

TEST_F(Controllers, TheControllerPageGivesTheKindOfThePlayersControllerOr255) {
    plug("Pad");
    plug("Wheel", "W-1", input::class_wheel);
    set_current_player(2);
    // The keyboard, the pad, the wheel, and a number past the listed controllers.
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {
        {0, 255}, {1, input::class_gamepad}, {2, input::class_wheel}, {3, 255}};
    for (auto [number, kind] : cases) {
        // A number past the list, 3 with two devices, is not an error: the page succeeds with kind
        // 255 and no identity, just as for the keyboard.
        set_player_word(2, pf::controller, number);
        const auto page = players_store::controller_page(*owners, store);
        ASSERT_TRUE(page.ok()) << number;
        EXPECT_EQ(page->kind, kind) << number;
        EXPECT_EQ(page->identity.has_value(), kind != 255) << number;
    }
}

TEST_F(Controllers, AxisStepsTurnTheWheelOnAndStepItsRotationWithinItsRange) {
    plug("Wheel", "W-1", input::class_wheel);
    set_current_player(0);
    set_player_word(0, pf::controller, 1);
    // Returns a copy read anew on each call. front() needs a non-empty list, so a call that makes
    // the profile has to come before the first use; the axis_step below does that.
    const auto profile = [&] { return store.profiles.read()[0].front(); };
    const auto set_rotation = [&](std::uint32_t degrees) { store.profiles.lock()->at(0).front().full_rotation_degrees = degrees; };
    ASSERT_TRUE(players_store::axis_step(*owners, store, 9, true).ok());  // the wheel is off: nothing
    const bool wheel = profile().wheel;
    // Row 8 is stepped only if the new profile has the wheel off, so the test goes on with it on
    // from either starting state.
    if (!wheel) {
        ASSERT_TRUE(players_store::axis_step(*owners, store, 8, true).ok());
    }
    EXPECT_TRUE(profile().wheel);
    struct Case {
        std::uint32_t from;
        bool up;
        std::uint32_t to;
    };
    // A rotation step is 10 degrees, held within 90 to 1800. From 1795 up the sum 1805 is cut to
    // 1800, from 95 down 85 is raised to 90, and 900 down is a plain 890. At either limit a
    // further step still succeeds and changes nothing.
    for (const Case c : {Case{1795, true, 1800}, Case{1800, true, 1800}, Case{95, false, 90}, Case{90, false, 90},
                         Case{900, false, 890}}) {
        set_rotation(c.from);
        ASSERT_TRUE(players_store::axis_step(*owners, store, 9, c.up).ok());
        EXPECT_EQ(profile().full_rotation_degrees, c.to) << c.from;
        ASSERT_TRUE(players_store::axis_step(*owners, store, 7, c.up).ok());  // another row: no change
        EXPECT_EQ(profile().full_rotation_degrees, c.to) << c.from;
    }
    set_current_player(4);
    EXPECT_EQ(players_store::axis_step(*owners, store, 9, true).error().text, "no current player");
}

// The axis page on a pad of three axes: its axis row wraps over them, its settings rows step the
// page's axis, grown into the profile's settings.
TEST_F(Controllers, AxisPageStepsMoveOverTheAxesAndStepTheAxissSettings) {
    // Built by hand because plug always passes 0x3F as the axis mask; 0x07 has three bits set, one
    // for each axis.
    input::DeviceInfo info = fake_device("Three Axes", next_tag++, 0x07, input::class_joystick);
    (*pads)->plug(info);
    ASSERT_TRUE(input::store::add_controller(store, info).value());
    set_current_player(0);
    set_player_word(0, pf::controller, 1);
    const auto axis = [&] { return owners->screens->loop_store.read()->axis_number; };
    const auto settings = [&] { return store.profiles.read()[0].back().axes; };
    // The axis number starts at 0, so down wraps to 2, up wraps back to 0, and up again gives 1.
    // The settings steps that follow therefore act on axis 1.
    for (const auto& [up, to] : {std::pair{false, 2u}, std::pair{true, 0u}, std::pair{true, 1u}}) {
        ASSERT_TRUE(players_store::axis_page_step(*owners, store, 2, up).ok());
        EXPECT_EQ(axis(), to) << up;
    }
    // Rows 3 to 6 act on one setting each. Numeric settings move by 10 in the given direction:
    // dead zone 100 to 110, sensitivity 0 to -10, and later range 1000 to 990.
    ASSERT_TRUE(players_store::axis_page_step(*owners, store, 3, true).ok());   // dead zone
    ASSERT_TRUE(players_store::axis_page_step(*owners, store, 4, false).ok());  // sensitivity
    ASSERT_TRUE(players_store::axis_page_step(*owners, store, 6, true).ok());   // invert
    ASSERT_TRUE(players_store::axis_page_step(*owners, store, 7, true).ok());   // no setting's row
    // A joystick's profile starts with two axes of dead zone 100.
    const std::vector<options::document::AxisSettings> stepped = settings();
    ASSERT_EQ(stepped.size(), 2u);
    EXPECT_EQ(stepped[1].dead_zone, 110u);
    EXPECT_EQ(stepped[1].sensitivity, -10);
    EXPECT_TRUE(stepped[1].invert);
    EXPECT_EQ(stepped[1].range, 1000u) << "untouched";
    EXPECT_EQ(stepped[0].dead_zone, 100u) << "another axis";
    // An axis number past the device is taken as its last axis: 9 becomes index 2 here. The
    // profile has settings for two axes only, so the list must grow to three before the range can
    // be stepped.
    owners->screens->loop_store.write()->axis_number = 9;
    ASSERT_TRUE(players_store::axis_page_step(*owners, store, 5, false).ok());  // range, on the last axis
    ASSERT_EQ(settings().size(), 3u) << "grown to the third axis";
    EXPECT_EQ(settings()[2].range, 990u);
    set_current_player(4);
    EXPECT_EQ(players_store::axis_page_step(*owners, store, 2, true).error().text, "no current player");
}

TEST_F(Controllers, ProfileActionsChangeThePlayersProfileOfTheDevice) {
    plug("Pad");
    set_current_player(0);
    // Without a controller an action does nothing.
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
    EXPECT_TRUE(store.profiles.read()[0].empty());

    set_player_word(0, pf::controller, 1);
    const auto profile = [&] { return store.profiles.read()[0].front(); };
    // The icon choices form a ring. A new profile starts on automatic, so previous wraps to
    // numbers and next returns to automatic.
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::PreviousButtonIcons).ok());
    EXPECT_EQ(profile().button_icons, options::document::ButtonIcons::numbers);
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::NextButtonIcons).ok());
    EXPECT_EQ(profile().button_icons, options::document::ButtonIcons::automatic);
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleEngineVibration).ok());
    EXPECT_TRUE(profile().shifter);
    EXPECT_FALSE(profile().engine_vibration);
    EXPECT_EQ(players_store::controller_mode(*owners, store), 1);
    // The defaults are restored in place: the profile keeps its device identity and the list still
    // has one entry, rather than gaining a second profile for the same pad.
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::DefaultControls).ok());
    EXPECT_FALSE(profile().shifter);
    EXPECT_TRUE(profile().engine_vibration);
    EXPECT_EQ(profile().device, (options::document::DeviceId{"Pad", std::nullopt, 1}));
    EXPECT_EQ(store.profiles.read()[0].size(), 1u);
}

TEST_F(Controllers, LearnRowNamesTheControlOfItsPage) {
    plug("Pad");
    set_current_player(0);
    set_player_word(0, pf::controller, 1);
    struct Case {
        bool mode_one;
        std::uint32_t page, row;
        std::optional<std::uint32_t> slot;
    };
    // A page shows eight rows, so a control's place is page * 8 + row: page 1, row 5 gives 13, the
    // fourteenth control. Row 6 gives 14, which mode 0 lacks and mode 1 has.
    const Case cases[] = {
        {false, 0, 0, input::profile::control_slot(13)},      // mode 0's first control
        {false, 1, 5, input::profile::control_slot(12)},      // its fourteenth
        {false, 1, 6, std::nullopt},                 // past its fourteen
        {false, 5, 3, input::profile::control_slot(17 | 3 << 8)},  // the last page, 2 for mode 0
        {true, 1, 6, input::profile::control_slot(0 | 1 << 8)},
        {true, 2, 5, input::profile::control_slot(1)},
        {true, 3, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        {
            // Emptying the list makes the case start from default settings in mode 0. The inner
            // braces release the lock before profile_action, which needs the profiles itself.
            auto profiles = store.profiles.lock();
            (*profiles)[0].clear();
        }
        if (c.mode_one) {
            ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
        }
        // Stale values put in so that learn_row's effect shows: the pending 9 must become 0, the
        // held flag must drop, and the input reading 77 must be copied into the learning record as
        // the state to compare with.
        store.learning.lock()->pending_learn = 9;
        store.learning.lock()->current_input[0] = 77;
        store.learning.lock()->held = 1;
        const auto profile_now = [&] {
            auto profiles = store.profiles.lock();
            return (*profiles)[0].empty() ? input::Profile{} : (*profiles)[0].back();
        };
        // Called for its side effect; the mode it returns is not needed. Without it the snapshot
        // below could be an empty Profile when the list is still empty.
        players_store::controller_mode(*owners, store);  // the profile made from its defaults
        input::Profile marked = profile_now();
        players_store::MenuLearning menus{c.page, 0, 0, 0};
        ASSERT_TRUE(players_store::learn_row(*owners, store, menus, c.row, 4321).ok());
        EXPECT_EQ(menus.active, c.slot ? 1 : 0) << c.page << " " << c.row;
        if (!c.slot) continue;
        EXPECT_EQ(menus.slot, *c.slot) << c.page << " " << c.row;
        EXPECT_EQ(input::profile::control_slot(menus.code), *c.slot);
        // The same marking is applied to the snapshot taken before learning. Comparing whole
        // profiles then shows both that the learned control was unbound and that no other binding
        // changed.
        input::profile::mark_learning(marked, menus.code);
        EXPECT_EQ(profile_now(), marked) << "the learned control's binding left unbound";
        EXPECT_EQ(store.learning.read().held, 0u) << "the reading held before the learning dropped";
        EXPECT_EQ(menus.started_at, 4321u);
        EXPECT_EQ(store.learning.read().pending_learn, 0u);
        EXPECT_EQ(store.learning.read().learning_record[0], 77);
    }
}

// The prompts over a picture set that has every picture but code 9.
bool all_but_nine(std::uint8_t, std::uint8_t code) {
    return code != 9;
}

TEST_F(Controllers, ButtonPromptsTakeTheBoundPicturesAndEndOnTheBackPrompt) {
    set_current_player(0);
    const std::array<shell::HintAsk, 3> asks{{{0, 8346}, {6, 8347}, {2, 8348}}};
    // The keyboard reads as controller 1; with no controller at all there are no prompts.
    EXPECT_FALSE(game_data::current_player_binding(*owners, store, asks, true, all_but_nine));

    plug("Pad", std::nullopt, input::class_gamepad, 1);
    {
        using options::document::Digital;
        // The lock must last as long as the reference p, which points into the locked list, and
        // must end before the prompts are asked for, since they read the same profiles.
        auto profiles = store.profiles.lock();
        input::Profile& p = input::profile::profile_for_device((*profiles)[0], {"Pad", std::nullopt, 1},
                                                               input::class_gamepad);
        auto& menu = p.bindings.digital;
        const std::size_t first = input::profile::first_menu_digital;
        menu[first + 0].reset();                                                      // unbound: picture 0
        menu[first + 6] = Digital{Digital::Button, 5, {}};                            // picture 9, which the set lacks
        menu[first + 2] = Digital{Digital::Hat, 2, options::document::HatDirection::right};  // by the number's low bits
    }
    const auto prompts = game_data::current_player_binding(*owners, store, asks, true, all_but_nine);
    ASSERT_TRUE(prompts);
    EXPECT_EQ(prompts->pad_kind, 1);
    // Three asks also give three hints, but not the same three: the ask for control 6 is dropped
    // for want of its picture, and a back prompt is added at the end with the label after the last
    // one asked for.
    ASSERT_EQ(prompts->hints.size(), 3u);
    EXPECT_EQ(prompts->hints[0].control, 0);
    // A hint's control field carries the picture, not the number asked for: control 2, bound to
    // the hat's right, comes out as 5.
    EXPECT_EQ(prompts->hints[1].control, 5);
    EXPECT_EQ(prompts->hints.back().control, 14);
    EXPECT_EQ(prompts->hints.back().label, language::added_text_of(owners->language.get(), 8349));
}

TEST_F(Controllers, PictureCodesFollowTheFormAndTheDevicesFlag) {
    struct Case {
        std::uint8_t set;
        bool flag;
        std::uint8_t control;
        std::uint16_t entry;
        std::optional<std::uint8_t> code;
    };
    // The low byte of an entry selects the form and the high byte carries a number. With 254 the
    // picture depends on the control, set and flag: control 0 gives 1 in set 0 but 0 in set 1.
    // With 255 the high byte counts, and the flag can decide whether there is a picture: 13 in set
    // 1 gives 17 with it and none without.
    const Case cases[] = {
        {0, true, 0, 254, 1},  {1, true, 0, 254, 0},  {1, true, 1, 254, 1},   {0, true, 6, 254, std::nullopt},
        {0, false, 7, 254, 8}, {0, false, 3, 254, std::nullopt},
        {1, true, 0, 255 | 13 << 8, 17}, {1, false, 0, 255 | 13 << 8, std::nullopt}, {2, false, 0, 255 | 6 << 8, 15},
        {0, false, 0, 3 | 3 << 8, 6},
    };
    for (const Case& c : cases) {
        game_data::ControllerBinding binding{c.set, c.flag, {}};
        binding.controls[c.control] = c.entry;
        EXPECT_EQ(game_data::picture_code(binding, c.control), c.code)
            << int(c.set) << c.flag << int(c.control) << " " << c.entry;
    }
}

TEST_F(Controllers, PictureStylesFollowTheProfilesIconsOverTheDetectedStyle) {
    using options::document::ButtonIcons;
    using gfx::button_pictures::picture_style;
    struct Case {
        ButtonIcons icons;
        std::uint8_t detected, style;
    };
    // A fixed icon choice wins over whatever was detected; only automatic passes the detected
    // style through, including 255 for no pictures.
    const Case cases[] = {
        {ButtonIcons::automatic, 1, 1},   {ButtonIcons::automatic, 255, 255}, {ButtonIcons::xbox, 2, 0},
        {ButtonIcons::play_station, 255, 1}, {ButtonIcons::steam_deck, 0, 2}, {ButtonIcons::numbers, 0, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture_style(c.icons, c.detected), c.style) << int(c.icons) << " " << int(c.detected);

    plug("Pad", std::nullopt, input::class_gamepad, 0);
    plug("Stick", std::nullopt, input::class_joystick, 2);
    // No identity, or a list past the four: no pictures.
    EXPECT_EQ(gfx::button_pictures::player_binding(store, 0, 0).style, 255);
    EXPECT_EQ(gfx::button_pictures::player_binding(store, 0, 3).style, 255);
    EXPECT_EQ(gfx::button_pictures::player_binding(store, 4, 1).style, 255);
    // The refused lookups must not leave a profile behind in list 0.
    EXPECT_TRUE(store.profiles.read()[0].empty());

    const auto stick = game_data::prompt_binding(gfx::button_pictures::player_binding(store, 1, 2));
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->picture_set, 2);
    EXPECT_TRUE(stick->per_device_flag);  // a joystick's buttons go by their own numbers
    EXPECT_EQ(store.profiles.read()[1].size(), 1u);  // its profile made in list 1
    const auto pad = game_data::prompt_binding(gfx::button_pictures::player_binding(store, 0, 1));
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->per_device_flag);
    // A pad's new profile leaves this first control unbound, and the prompt binding carries that
    // as a form of its own.
    EXPECT_EQ(pad->controls[0], input::profile::form_unbound);
}

}  // namespace
}  // namespace zelk::test
