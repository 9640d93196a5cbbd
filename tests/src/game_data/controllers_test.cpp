#include "game_data/controllers.hpp"

#include <string>

#include "game_data/button_prompts.hpp"
#include "game_data_fixture.hpp"
#include "strings/language_text.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::test {
namespace {

namespace pf = player_field;
using players_store::ProfileAction;

// Players over an input store of their own: controllers plugged into the table's slots in order,
// each listed by the platform under its own pair of keys.
class Controllers : public GameDataTest {
  protected:
    menu_input::InputStore store;
    ProgramLog log;
    std::uint64_t next_key = 1;

    // Plugs a device into the first empty slot; returns its key.
    std::uint64_t plug(const std::string& name, std::optional<std::string> serial = std::nullopt,
                       std::uint8_t kind = 0) {
        const std::uint64_t key = next_key++;
        store.devices.lock()->push_back({name, std::move(serial), key, key + 100, kind});
        auto table = store.table.lock();
        for (menu_input::ControllerSlot& slot : table->slots) {
            if (slot.state != menu_input::empty_slot) continue;
            slot = {key, key + 100, 0};
            break;
        }
        ++table->count;
        return key;
    }
    // Unplugs the device of that key: its slot empties and the later slots move up.
    void unplug(std::uint64_t key) {
        auto devices = store.devices.lock();
        std::erase_if(*devices, [&](const menu_input::DeviceRecord& d) { return d.key_a == key; });
        auto table = store.table.lock();
        auto& slots = table->slots;
        const auto gone = std::find_if(slots.begin(), slots.end(), [&](const menu_input::ControllerSlot& s) {
            return s.key_a == key && s.state != menu_input::empty_slot;
        });
        std::rotate(gone, gone + 1, slots.end());
        slots.back() = {};
        --table->count;
    }
    std::optional<menu_input::DeviceId> identity(std::uint32_t player) { return store.identities.read().at(player); }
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
    EXPECT_EQ(players_store::nth_of_name(devices, 0)->nth, 1u);
    EXPECT_EQ(players_store::nth_of_name(devices, 2)->nth, 2u);
    EXPECT_EQ(players_store::nth_of_name(devices, 1)->serial, "W-1");
    EXPECT_FALSE(players_store::nth_of_name(devices, 3));

    const auto second = players_store::controller_identity(store, 3);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, (menu_input::DeviceId{"Pad", std::nullopt, 2}));
    EXPECT_EQ(second->device.key_a, 3u);
    for (const std::uint32_t none : {0u, 4u, 17u}) EXPECT_FALSE(players_store::controller_identity(store, none)) << none;
}

TEST_F(Controllers, AControllerThePlatformNoLongerListsHasNoIdentity) {
    const std::uint64_t key = plug("Pad");
    store.devices.lock()->clear();
    EXPECT_EQ(players_store::connected_devices(store).at(0).name, "");
    EXPECT_FALSE(players_store::controller_identity(store, 1));
    (void)key;
}

TEST_F(Controllers, UnpluggingEitherOfTwoPadsUnbindsThePlayerOnTheSecond) {
    for (const int gone : {0, 1}) {
        store.identities.write({});
        store.table.write({});
        store.devices.write({});
        const std::uint64_t keys[] = {plug("Pad"), plug("Pad")};
        set_player_word(0, pf::controller, 2);
        players_store::rebind_controllers(*owners, store);  // takes the identity of the second pad
        ASSERT_EQ(identity(0), (menu_input::DeviceId{"Pad", std::nullopt, 2}));
        EXPECT_EQ(player_word(0, pf::controller), 2u);

        log.clear();
        unplug(keys[gone]);
        players_store::rebind_controllers(*owners, store);
        EXPECT_EQ(player_word(0, pf::controller), 0u) << gone;
        EXPECT_TRUE(logged("input: player 1's controller 2 -> 0 (Pad)")) << gone;
    }
}

TEST_F(Controllers, AStoredSerialFollowsItsDeviceAndUnboundPlayersStayOnTheKeyboard) {
    const std::uint64_t first = plug("Wheel", "A");
    plug("Wheel", "B");
    store.identities.lock()->at(1) = menu_input::DeviceId{"Wheel", "B", 1};
    set_player_word(1, pf::controller, 2);
    set_player_word(2, pf::controller, 5);  // past the list, without an identity
    unplug(first);
    log.clear();
    players_store::rebind_controllers(*owners, store);
    EXPECT_EQ(player_word(1, pf::controller), 1u);
    EXPECT_TRUE(logged("input: player 2's controller 2 -> 1 (Wheel)"));
    EXPECT_EQ(player_word(2, pf::controller), 0u);
    EXPECT_TRUE(logged("input: player 3's controller 5 -> 0 (none)"));
    EXPECT_FALSE(identity(2));
    EXPECT_EQ(player_word(0, pf::controller), 0u);
}

TEST_F(Controllers, NextAndPreviousStepThroughTheKeyboardAndTheControllers) {
    set_current_player(0);
    // No controller: both stay on the keyboard.
    ASSERT_TRUE(players_store::next_controller(*owners, store).ok());
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    ASSERT_TRUE(players_store::previous_controller(*owners, store).ok());
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    EXPECT_EQ(store.change_signal.load(), 2u);

    plug("Pad", "S1");
    plug("Stick");
    set_player_word(0, pf::sensitivity_level, 3);
    set_player_word(0, pf::pedal_axis_codes, 0x04030201);
    log.clear();
    ASSERT_TRUE(players_store::previous_controller(*owners, store).ok());  // 0 -> 2
    EXPECT_EQ(player_word(0, pf::controller), 2u);
    EXPECT_TRUE(logged("input: player 1 chose \"Stick\" (serial number none, number 1 of that name)"));
    EXPECT_EQ(identity(0), (menu_input::DeviceId{"Stick", std::nullopt, 1}));
    const menu_input::ControllerSettings settings = store.settings.read();
    EXPECT_EQ(settings.active, 1);
    EXPECT_EQ(settings.level, 3u);
    EXPECT_EQ(settings.response_mode, 2);
    EXPECT_EQ(settings.pedal_axis_codes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(store.change_signal.load(), 1u);

    ASSERT_TRUE(players_store::next_controller(*owners, store).ok());  // 2 -> 0
    EXPECT_EQ(player_word(0, pf::controller), 0u);
    EXPECT_TRUE(logged("input: player 1 chose no controller"));
    EXPECT_FALSE(identity(0));
}

TEST_F(Controllers, ASensitivityPastThreeIsRefusedWithTheNumberKept) {
    plug("Pad");
    set_current_player(0);
    set_player_word(0, pf::sensitivity_level, 4);
    EXPECT_EQ(players_store::next_controller(*owners, store).error().text, "a controller sensitivity level past 3");
    EXPECT_EQ(player_word(0, pf::controller), 1u);
    EXPECT_EQ(store.settings.read().active, -1);

    set_current_player(4);
    EXPECT_EQ(players_store::next_controller(*owners, store).error().text, "no current player");
    EXPECT_EQ(players_store::profile_action(*owners, store, ProfileAction::NextButtonIcons).error().text,
              "no current player");
    EXPECT_EQ(players_store::controller_page(*owners, store).error().text, "no current player record");
}

TEST_F(Controllers, ProfileActionsChangeThePlayersProfileOfTheDevice) {
    plug("Pad");
    set_current_player(0);
    // Without a controller an action does nothing.
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
    EXPECT_TRUE(store.profiles.read()[0].empty());

    set_player_word(0, pf::controller, 1);
    const auto profile = [&] { return store.profiles.read()[0].front(); };
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::PreviousButtonIcons).ok());
    EXPECT_EQ(profile().button_icons, 4);
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::NextButtonIcons).ok());
    EXPECT_EQ(profile().button_icons, 0);
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleEngineVibration).ok());
    EXPECT_EQ(profile().controller_mode, 1);
    EXPECT_EQ(profile().engine_vibration, 0);
    EXPECT_EQ(players_store::controller_mode(*owners, store), 1);
    ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::DefaultControls).ok());
    EXPECT_EQ(profile().controller_mode, 0);
    EXPECT_EQ(profile().device, (menu_input::DeviceId{"Pad", std::nullopt, 1}));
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
    const Case cases[] = {
        {false, 0, 0, menu_input::control_slot(13)},      // mode 0's first control
        {false, 1, 5, menu_input::control_slot(12)},      // its fourteenth
        {false, 1, 6, std::nullopt},                 // past its fourteen
        {false, 5, 3, menu_input::control_slot(17 | 3 << 8)},  // the last page, 2 for mode 0
        {true, 1, 6, menu_input::control_slot(0 | 1 << 8)},
        {true, 2, 5, menu_input::control_slot(1)},
        {true, 3, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        {
            auto profiles = store.profiles.lock();
            (*profiles)[0].clear();
        }
        if (c.mode_one) {
            ASSERT_TRUE(players_store::profile_action(*owners, store, ProfileAction::ToggleControllerMode).ok());
        }
        store.learning.lock()->pending_learn = 9;
        store.learning.lock()->current_input[0] = 77;
        players_store::MenuLearning menus{c.page, 0, 0, 0};
        ASSERT_TRUE(players_store::learn_row(*owners, store, menus, c.row, 4321).ok());
        EXPECT_EQ(menus.active, c.slot ? 1 : 0) << c.page << " " << c.row;
        if (!c.slot) continue;
        EXPECT_EQ(menus.slot, *c.slot) << c.page << " " << c.row;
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

    plug("Pad", std::nullopt, 1);
    {
        auto profiles = store.profiles.lock();
        menu_input::ControlProfile& p = menu_input::profile_for_device(*profiles, 0, store.devices.read()[0],
                                                             menu_input::DeviceId{"Pad", std::nullopt, 1});
        p.controls[0] = 254;          // fixed: picture 0
        p.controls[6] = 255 | 5 << 8;  // table entry 5: picture 9, which the set lacks
        p.controls[2] = 7 | 2 << 8;    // any other form: by the number's low bits
    }
    const auto prompts = game_data::current_player_binding(*owners, store, asks, true, all_but_nine);
    ASSERT_TRUE(prompts);
    EXPECT_EQ(prompts->pad_kind, 1);
    ASSERT_EQ(prompts->hints.size(), 3u);
    EXPECT_EQ(prompts->hints[0].control, 0);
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

}  // namespace
}  // namespace zelk::test
