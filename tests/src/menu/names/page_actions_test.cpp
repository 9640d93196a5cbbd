// The player pages', slot pages' and service area's actions as the menus carry them out.
#include <fmt/format.h>

#include "game_data/names_store.hpp"
#include "input/profiles.hpp"
#include "input/store.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu/actions/keep_keys.hpp"
#include "menu/actions/slot_page_actions.hpp"
#include "menu/service/service_area.hpp"
#include "menu_state/menu_action.hpp"
#include "names_fixture.hpp"
#include "zelk/core/saves/setup_words.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu::test_names {
namespace {

using ::zelk::test::action_word;

// Carries out menu actions through perform_action and checks what they leave in the stores. A test
// sets the state an action reads, such as the current player, the page and line, or the credit,
// then calls act and reads back the stores, the players' records and the service record. An action
// that works on a player takes the current one from the event store, so a test sets that index to
// 4 to see it refused. Expected captions are looked up in the same lexicon the actions read, so
// they can be given as text ids.
class PageActions : public NamesFixture {
  protected:
    void SetUp() override {
        NamesFixture::SetUp();
        // The base fixture's lexicon has only 8 texts, too few for caption ids such as 0x21F. The
        // larger one keeps text 4 as the cursor, and it has to be written before it is published.
        ASSERT_TRUE(string_table::write_lexicon_room(owners->language->strings, test::numbered_lexicon(0x520, {{4, "_"}})));
        string_table::publish_lexicon(owners->language->strings);
    }
    // The two bytes are the action's own arguments, packed into the word with its id: for the slot
    // pages, the direction and then the use, saving or loading.
    Status act(ActionId id, std::uint8_t first = 0, std::uint8_t second = 0) {
        return perform_action(context, action_word(id, first, second));
    }
    std::string text_of(PlainBuffer<256>& buffer) { return buffer.read_text().value(); }
    std::string id_text(strings::TextId id) {
        std::string text;
        EXPECT_TRUE(string_table::push_id_text(string_table::TextContext{owners->language->strings}, text, id));
        return text;
    }
    std::uint32_t player_word(std::uint32_t player, std::size_t at) {
        return players_store::record(*owners, player).u32(at);
    }
    void set_player_word(std::uint32_t player, std::size_t at, std::uint32_t value) {
        system::owner::write(owners->players->players[player], [&](PlayerRecord& r) { r.set_u32(at, value); });
    }
    void set_current_player(std::uint32_t player) {
        system::owner::write(menu().events, [&](EventStore& e) { e.current_player = player; });
    }
    // Gives a copy, so a record taken before an action stays as it was and can be compared with
    // the one after.
    ServiceRecord service() {
        return system::owner::read(owners->players->service, [](const ServiceRecord& s) { return s; });
    }
    void change_service(const std::function<void(ServiceRecord&)>& change) {
        system::owner::write(owners->players->service, change);
    }
    void set_credit(std::uint32_t credit) {
        system::owner::write(menu().events, [&](EventStore& e) { e.time_credit = credit; });
    }
};

// Gearing steps and their captions.
TEST_F(PageActions, GearingStepsWrapAndNameTheirCaption) {
    struct Case {
        ActionId action;
        std::uint32_t from, to;
        strings::TextId caption;
        bool kept_in_record;
    };
    // Next and Previous go round 0, 1 and 2, and the caption is 0x21F plus the new value. Flip
    // turns the lowest bit instead, so 2 becomes 3, and it has captions of its own: 0x21F for the
    // results 1 and 3, 0x221 for 0.
    for (const Case c : {Case{ActionId::NextGearing, 2, 0, 0x21F, true}, Case{ActionId::NextGearing, 0, 1, 0x220, true},
                         Case{ActionId::PreviousGearing, 0, 2, 0x221, true},
                         Case{ActionId::FlipGearing, 2, 3, 0x21F, false}, Case{ActionId::FlipGearing, 0, 1, 0x21F, false},
                         Case{ActionId::FlipGearing, 1, 0, 0x221, false}}) {
        menu().flow_store.write()->gearing_shown = c.from;
        // 9 is no gearing that these steps give, so finding it afterwards shows that the action
        // did not write to the record. Flip changes only the value shown.
        set_player_word(0, player_field::gearing, 9);
        ASSERT_TRUE(act(c.action)) << action_name(c.action);
        EXPECT_EQ(menu().flow_store.read()->gearing_shown, c.to) << action_name(c.action) << c.from;
        EXPECT_EQ(text_of(menu().text_buffers.title), id_text(c.caption)) << action_name(c.action) << c.from;
        EXPECT_EQ(player_word(0, player_field::gearing), c.kept_in_record ? c.to : 9u);
    }
    set_current_player(4);
    EXPECT_EQ(act(ActionId::NextGearing).error().text, "a current player past the four");
}

TEST_F(PageActions, TheControlsPagesTurnWithinTheirCountWithoutAShifter) {
    // There are three pages here, 0 to 2. A page number already past them, such as 5, goes to the
    // first page and not on to 6.
    for (const auto& [from, to] : {std::pair{5u, 0u}, std::pair{0u, 1u}, std::pair{1u, 2u}, std::pair{2u, 0u}}) {
        menu().loop_store.write()->controls_page = from;
        ASSERT_TRUE(act(ActionId::TurnControlsPage));
        EXPECT_EQ(menu().loop_store.read()->controls_page, to) << from;
    }
}

TEST_F(PageActions, APlayerNameEntryKeepsTheOldNameAndNeedsANameSlot) {
    ASSERT_TRUE(names_store::write_names(owners->players->names, 32, std::string("Kaisa\0", 6), "a test's name"));
    set_current_player(1);
    // The name slot counts from one and 0 means no name, so slot 2 further down is name 1, the one
    // written at byte 32. The refusal comes before anything is touched: no entry begins and the
    // name is still there.
    set_player_word(1, player_field::name_slot, 0);
    EXPECT_EQ(act(ActionId::BeginPlayerName).error().text, "a player without a name");
    EXPECT_EQ(entry().active, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names_store::name_entry(owners->players->names, 1).data())), "Kaisa");
    set_player_word(1, player_field::name_slot, 2);
    ASSERT_TRUE(act(ActionId::BeginPlayerName));
    EXPECT_EQ(entry().active, 1);
    EXPECT_EQ(entry().length, 0u);
    // The name is emptied for typing and the old one moves to names.edited, from where the name
    // entry brings it back when Return is pressed on an empty name.
    EXPECT_EQ(names_store::name_entry(owners->players->names, 1).u8(0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(owners->players->names.edited.value.data())), "Kaisa");
    set_current_player(4);
    EXPECT_EQ(act(ActionId::BeginPlayerName).error().text, "no current player");
}

// The bindings kept go into the record and, for the pending device of the same player, into its
// profile; another player's pending device is left alone.
TEST_F(PageActions, KeptKeysGoIntoTheRecordAndThePendingDevicesProfile) {
    using options::document::Digital;
    input::InputStore& input = *owners->input;
    const options::document::DeviceId pad{"Test Pad", std::nullopt, 1};
    const auto pending_of = [&](std::uint32_t player) {
        *input.pending_device.lock() = input::PendingDevice{input::class_gamepad, pad, player};
    };
    // Returns a copy of the player's list. The lock is let go with the statement, so the actions
    // that follow can take it themselves.
    const auto profiles_of = [&](std::uint32_t list) { return (*input.profiles.lock())[list]; };
    set_current_player(2);
    // The low byte 0xFF marks a button and the high byte is its number, so binding k is button k.
    // Binding 10 is then given 0xFE, which comes out as no binding in the profile.
    for (std::uint32_t k = 0; k < 11; ++k) menu().owner.write()->bindings[k] = k << 8 | 0xFF;
    menu().owner.write()->bindings[10] = 0xFE;

    // The pending device belongs to player 1 while player 2 is the current one. The record of
    // player 2 takes the keys all the same, but neither player gets a profile.
    pending_of(1);
    ASSERT_TRUE(act(ActionId::KeepPlayerKeys));
    // The key words stand in the record from byte 80, four bytes each.
    for (std::uint32_t k = 0; k < 10; ++k) EXPECT_EQ(player_word(2, 80 + 4 * k), k << 8 | 0xFF);
    EXPECT_EQ(player_word(2, 124), 0u);
    EXPECT_TRUE(profiles_of(2).empty()) << "player 1's device is not kept for player 2";
    EXPECT_TRUE(profiles_of(1).empty());

    pending_of(2);
    ASSERT_TRUE(act(ActionId::KeepPlayerKeys));
    ASSERT_EQ(profiles_of(2).size(), 1u);
    const input::Profile kept = profiles_of(2)[0];
    EXPECT_EQ(kept.device, pad);
    for (std::uint8_t k = 0; k < 10; ++k) EXPECT_EQ(kept.bindings.digital[k], (Digital{Digital::Button, k}));
    EXPECT_FALSE(kept.bindings.digital[10]);
    // Only the digital bindings come from the page. The axes of a new profile are those of the
    // device's default profile.
    EXPECT_EQ(kept.bindings.axes, input::profile::default_profile(pad, input::class_gamepad).bindings.axes);

    // Found again: replaced in place, still one profile.
    menu().owner.write()->bindings[0] = 2;  // hat 0, down
    ASSERT_TRUE(act(ActionId::KeepPlayerKeys));
    // The profile is found again by its device, so keeping the keys a second time must not add
    // another one to the list.
    ASSERT_EQ(profiles_of(2).size(), 1u);
    EXPECT_EQ(profiles_of(2)[0].bindings.digital[0], (Digital{Digital::Hat, 0, options::document::HatDirection::down}));

    // A binding of an unknown form: refused, every profile as it was.
    menu().owner.write()->bindings[3] = 7;
    EXPECT_EQ(act(ActionId::KeepPlayerKeys).error().text, binding_of_unknown_form);
    EXPECT_EQ(profiles_of(2)[0].bindings.digital[0], (Digital{Digital::Hat, 0, options::document::HatDirection::down}));
    // Binding 3 was button 3 before the 7 was set. The refusal covers the whole profile, so no
    // part of the new bindings is found in it.
    EXPECT_EQ(profiles_of(2)[0].bindings.digital[3], (Digital{Digital::Button, 3}));

    set_current_player(4);
    EXPECT_EQ(act(ActionId::KeepPlayerKeys).error().text, "no current player (or one past the four)");
}

TEST_F(PageActions, ColoursWrapAndChooseTheirCaption) {
    // Each caption id tells its own index, so the value copied into place 7 or 8 shows which entry
    // it was taken from.
    for (std::uint32_t k = 0; k < 97; ++k) menu().captions_store.write()->caption_ids[k] = 1000 + k;
    menu().flow_store.write()->colour_a = 6;
    ASSERT_TRUE(act(ActionId::NextColourA));
    EXPECT_EQ(menu().flow_store.read()->colour_a, 0u);
    // Seven colours, 0 to 6, go round: 6 steps on to 0. The id 1021 shows that the caption came
    // from entry 21.
    EXPECT_EQ(menu().captions_store.read()->caption_ids[7], 1021u);
    ASSERT_TRUE(act(ActionId::PreviousColourB));
    EXPECT_EQ(menu().flow_store.read()->colour_b, 6u);
    // colour_b steps back from 0 to 6, and its caption comes from entry 19. The two colours have
    // their captions in places of their own, 7 and 8.
    EXPECT_EQ(menu().captions_store.read()->caption_ids[8], 1019u);
}

// The slot pages.
TEST_F(PageActions, SavedGamePagesSkipTheAutoPageWhenSaving) {
    const auto saving = static_cast<std::uint8_t>(SlotUse::Saving), loading = static_cast<std::uint8_t>(SlotUse::Loading);
    struct Case {
        std::uint32_t from;
        bool up;
        std::uint8_t use;
        std::uint32_t to;
    };
    // Pages 0 to 9 can be saved to and page 10 is the Auto page, which only loading reaches. When
    // saving, 9 steps up to 0 and 0 steps down to 9. A saving page that somehow stands on 10
    // leaves it either way, up to 0 or down to 9.
    for (const Case c : {Case{9, true, saving, 0}, Case{9, true, loading, 10}, Case{10, true, saving, 0},
                         Case{10, false, saving, 9}, Case{0, false, loading, 10}, Case{0, false, saving, 9}}) {
        menu().pages_store.write()->pages[page_word::savegame] = c.from;
        ASSERT_TRUE(act(ActionId::SavegamePage, c.up ? 1 : 0, c.use));
        EXPECT_EQ(menu().pages_store.read()->pages[page_word::savegame], c.to) << c.from << c.up << int{c.use};
    }
}

TEST_F(PageActions, ReplayPagesNameTheirRangeAndTheAutoPage) {
    menu().pages_store.write()->pages[page_word::replay] = 4;
    // Replay pages 0 to 4 hold 20 slots each and page 5 is the Auto page, which has a caption of
    // its own instead of a range.
    ASSERT_TRUE(act(ActionId::ReplayRange, 1, static_cast<std::uint8_t>(SlotUse::Loading)));
    EXPECT_EQ(menu().pages_store.read()->pages[page_word::replay], 5u);
    EXPECT_EQ(text_of(menu().text_buffers.caption), id_text(0x21D2));
    menu().pages_store.write()->pages[page_word::replay] = 1;
    ASSERT_TRUE(act(ActionId::ReplayRange, 1, static_cast<std::uint8_t>(SlotUse::Saving)));
    // The step goes from page 1 to page 2, whose slots are 2 * 20 = 40 to 59.
    EXPECT_EQ(text_of(menu().text_buffers.caption), "40-59");
    menu().pages_store.write()->pages[page_word::replay] = 4;
    ASSERT_TRUE(act(ActionId::ReplayRange, 1, static_cast<std::uint8_t>(SlotUse::Saving)));
    // When saving, page 4 is the last one and the step goes round to page 0, past the Auto page.
    EXPECT_EQ(text_of(menu().text_buffers.caption), "0-19");
}

TEST_F(PageActions, SlotNameEntriesBeginOnTheirSlotAndRefuseTheAutoPages) {
    EXPECT_EQ(pages::setup_slot_of(2, 17), 75u);
    EXPECT_EQ(pages::setup_slot_of(2, 18), 76u);
    set_slot(owners->saves->slots.setup_names, 75, "Rally");
    set_page(page_word::setup, 2, 17);
    menu().name_entry.write()->length = 7;  // a count left by an entry before
    ASSERT_TRUE(act(ActionId::BeginSetupName));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry().saved.data()), 5), "Rally");
    // Beginning an entry moves the name: it is kept in the entry's saved text and the slot is
    // emptied for typing. The count of 7 left from before must go to 0, or the typed text would
    // not start at the slot's first byte.
    EXPECT_EQ(slot_text(owners->saves->slots.setup_names, 75), "");
    EXPECT_EQ(entry().active, 1);
    EXPECT_EQ(entry().length, 0u);

    set_page(page_word::savegame, 10, 0);  // the line would be refused too: the page is first
    EXPECT_EQ(act(ActionId::BeginSavegameName).error().text, "a saved game named on the read-only Auto page");
    // This would be slot 9 * 10 + 11 - 1 = 100. The table has room for it, but it belongs to the
    // Auto page, so slot 99 is the last that can be named.
    set_page(page_word::savegame, 9, 11);
    EXPECT_EQ(act(ActionId::BeginSavegameName).error().text, "highlighted name past the list");
    set_page(page_word::savegame, 0, 0);  // slot 4,294,967,295
    EXPECT_EQ(act(ActionId::BeginSavegameName).error().text, "highlighted name past the list");
    set_slot(owners->saves->slots.savegame_names, 99, "Last slot");
    set_page(page_word::savegame, 9, 10);
    ASSERT_TRUE(act(ActionId::BeginSavegameName));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry().saved.data())), "Last slot");
    EXPECT_EQ(slot_text(owners->saves->slots.savegame_names, 99), "");
    set_page(page_word::replay, 5, 1);
    EXPECT_EQ(act(ActionId::BeginReplayName).error().text, "a replay named on the read-only Auto page");
    set_slot(owners->saves->slots.replay_names, 41, "Finland run");
    // The slot is 2 * 20 + 2 - 1 = 41.
    set_page(page_word::replay, 2, 2);
    ASSERT_TRUE(act(ActionId::BeginReplayName));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry().saved.data())), "Finland run");
    EXPECT_EQ(slot_text(owners->saves->slots.replay_names, 41), "");
}

TEST_F(PageActions, ALoadedSetupChoosesTheRepairsOfTheValuesThatDiffer) {
    const std::uint32_t values[6] = {3, 21, 50, 61, 22, 1};  // tyre, word 1, ride height, stiffness, word 4, gears
    const std::vector<std::uint8_t> body = test::set_up_values(values);
    const std::string file = test::save_file({"CRSU", test::setup_version, "Loaded", test::setup_file_size, 16, 0, body});
    std::ofstream("savedata/carsetup/carset31", std::ios::binary) << file;
    // With 100 for each repair the credit covers all that the load chooses, so no choice is
    // missing for want of time.
    set_credit(10000);
    // The fitted gear ratio 1 and ride height 50 are equal to the file's, while the tyre, 2
    // against 3, and the stiffness, 60 against 61, differ. Only the last two need a repair. Choice
    // 3 is set beforehand to show that a load starts from no choices.
    change_service([](ServiceRecord& s) {
        s.repair_times.fill(100);
        s.values[setup_value::gear_ratio].fitted = 1;
        s.values[setup_value::tyre].fitted = 2;
        s.values[setup_value::ride_height].fitted = 50;
        s.values[setup_value::suspension_stiffness].fitted = 60;
        s.choices[3] = 1;
        s.marks[3] = 1;
    });
    set_page(page_word::setup, 1, 2);  // slot 31
    ASSERT_TRUE(act(ActionId::LoadSetupSlot));
    const ServiceRecord after = service();
    EXPECT_EQ(after.choices[3], 0);  // cleared with the load
    EXPECT_EQ(after.choices[14], 0);
    // The tyre's choice is at 15, the same number as its menu line; the gear ratio's is at 14.
    EXPECT_EQ(after.choices[15], 1);
    EXPECT_EQ(after.choices[18], 0);  // the ride height fitted already
    EXPECT_EQ(after.choices[19], 1);
    EXPECT_EQ(after.values[setup_value::suspension_stiffness].chosen, 61u);
    // Words 1 and 4 of the file have no place among the service values. They go straight into the
    // current player's record.
    EXPECT_EQ(player_word(0, player_field::setup_brake_balance), 21u);
    EXPECT_EQ(player_word(0, player_field::setup_steering_sensitivity), 22u);
    EXPECT_EQ(menu().loop_store.read()->current_value, 2u);
    set_current_player(4);
    EXPECT_EQ(act(ActionId::LoadSetupSlot).error().text, "no current player object: the original writes through null");
}

// A set-up file whose six words the service area could give loads, up to each word's limit; a
// word past its limit, like a file too short, of another kind or none at all, makes the slot one
// without a usable file: the load page stays open, nothing changes, and the word past its limit
// is logged with the slot.
TEST_F(PageActions, ASetupSlotWithAWordPastItsRangeIsNoUsableFileAndLeavesThePageOpen) {
    namespace sw = saves::setup_words;
    // In the file's order: tyre, brake balance, ride height, stiffness, steering sensitivity and
    // gear ratio.
    const std::array<std::uint32_t, 6> at_limits{5, 100, 100, 100, 100, 4};
    struct Case {
        std::string name;
        std::string file;  // none when empty
        bool loads;
        std::string logged;
    };
    const auto file_of = [](const std::array<std::uint32_t, 6>& words) {
        std::uint32_t raw[6];
        std::copy(words.begin(), words.end(), raw);
        return test::save_file({"CRSU", test::setup_version, "Kept", test::setup_file_size, 16, 0, test::set_up_values(raw)});
    };
    const auto chosen = [](const ServiceRecord& s) {
        std::vector<std::uint32_t> values;
        for (const SetupValue& v : s.values) values.insert(values.end(), {v.chosen, v.fitted, v.opened});
        return values;
    };
    std::vector<Case> cases{{"every word at its limit", file_of(at_limits), true, ""}};
    for (std::size_t k = 0; k < sw::words.size(); ++k) {
        std::array<std::uint32_t, 6> words = at_limits;
        // One word alone goes past its limit, the tyre to 6 for example, while the others stay on
        // theirs, so the refusal and the logged name can only come from that word.
        words[k] = sw::words[k].limit + 1;
        cases.push_back({fmt::format("{} past its limit", sw::words[k].name), file_of(words), false,
                         fmt::format("menu::pages: the set-up in slot 32 is not loaded: its {} word {} is past {}",
                                     sw::words[k].name, words[k], sw::words[k].limit)});
    }
    const std::string whole = file_of(at_limits);
    cases.push_back({"no file", "", false, ""});
    // The values start at byte 48, so 60 bytes keep the first three words and lose the last three.
    cases.push_back({"a file cut short", whole.substr(0, 60), false, ""});
    // Only the four letters at the head change. Length and values stay good, so it is the kind
    // alone that is refused.
    cases.push_back({"another kind of file", "Q7SG" + whole.substr(4), false, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts without a file, or the case with none would find the one the case
        // before it wrote.
        std::filesystem::remove("savedata/carsetup/carset31");
        if (!c.file.empty()) std::ofstream("savedata/carsetup/carset31", std::ios::binary) << c.file;
        set_credit(10000);
        set_current_player(0);
        set_player_word(0, player_field::setup_brake_balance, 50);
        set_player_word(0, player_field::setup_steering_sensitivity, 40);
        // Put back for each pass, since the first case loads and changes these values. Choice 3 is
        // set because a load clears it: still finding it set shows that a refused file did not get
        // that far.
        change_service([](ServiceRecord& s) {
            s.repair_times.fill(100);
            s.choices.fill(0);
            s.choices[3] = 1;
            for (SetupValue& v : s.values) v.chosen = v.fitted = v.opened = 1;
        });
        menu().loop_store.write()->leave_screen = 0;
        const ServiceRecord before = service();
        set_page(page_word::setup, 1, 2);  // slot 31
        // Made just before the action and used in place of the fixture's log, so it holds only
        // this action's lines.
        test::ProgramLog log;
        ASSERT_TRUE(act(ActionId::LoadSetupSlot));
        // A refused file is no error of the action, which answers success each time. Whether the
        // load page is left is what tells the two outcomes apart.
        EXPECT_EQ(menu().loop_store.read()->leave_screen, c.loads ? 1 : 0) << "the page left";
        const ServiceRecord after = service();
        if (c.loads) {
            EXPECT_EQ(after.values[setup_value::tyre].chosen, 5u);
            EXPECT_EQ(after.values[setup_value::gear_ratio].chosen, 4u);
            EXPECT_EQ(after.values[setup_value::ride_height].chosen, 100u);
            EXPECT_EQ(player_word(0, player_field::setup_brake_balance), 100u);
            EXPECT_EQ(player_word(0, player_field::setup_steering_sensitivity), 100u);
            continue;
        }
        EXPECT_EQ(chosen(after), chosen(before));
        EXPECT_EQ(after.choices, before.choices);
        EXPECT_EQ(player_word(0, player_field::setup_brake_balance), 50u);
        EXPECT_EQ(player_word(0, player_field::setup_steering_sensitivity), 40u);
        if (!c.logged.empty()) {
            // The whole log is compared, so the word past its limit is reported once and with
            // nothing beside it. The log counts slots from one: file 31 is slot 32.
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged});
        }
    }
}

// The service area.
TEST_F(PageActions, ARepairChoiceMarksItsTimeOrIsUndoneOverTheCredit) {
    change_service([](ServiceRecord& s) {
        s.repair_times[0] = 200;
        s.repair_times[1] = 2000;
    });
    struct Case {
        std::uint32_t credit, item;
        std::uint8_t chosen, marked;
        std::uint32_t over_time;
    };
    for (const Case c : {Case{1000, 2, 1, 1, 0}, Case{1200, 2, 1, 0, 0}, Case{1000, 3, 0, 1, 1}}) {  // undone: the marks stay
        change_service([](ServiceRecord& s) {
            s.choices.fill(0);
            s.marks.fill(1);
            s.total = 0;
        });
        set_credit(c.credit);
        menu().loop_store.write()->current_value = c.item;
        menu().state_store.write()->box_locked = 1;
        ASSERT_TRUE(act(ActionId::ToggleRepairChoice));
        const ServiceRecord after = service();
        EXPECT_EQ(after.choices[c.item], c.chosen) << c.credit << " " << c.item;
        EXPECT_EQ(after.marks[c.item], c.marked) << c.credit << " " << c.item;
        if (c.credit == 1200) {
            // At this credit the clearing is not limited to the chosen line: mark 7 goes as well.
            EXPECT_EQ(after.marks[7], 0);
        }
        EXPECT_EQ(menu().state_store.read()->over_time, c.over_time);
        // The lock set before the action is gone in each case, also when the choice was undone.
        EXPECT_EQ(menu().state_store.read()->box_locked, 0);
        EXPECT_EQ(after.total, c.chosen ? 200u : 0u);
    }
    menu().loop_store.write()->current_value = 20;
    EXPECT_EQ(act(ActionId::ToggleRepairChoice).error().text, "the highlighted menu item has no repair flag");
}

TEST_F(PageActions, SetupValuesStopAtTheirEndsAndAnUnchangedBoxPutsTheFittedValueBack) {
    set_credit(5000);
    change_service([](ServiceRecord& s) {
        s.repair_times.fill(100);
        s.values[setup_value::tyre].chosen = 5;
        s.values[setup_value::gear_ratio].chosen = 0;
    });
    menu().loop_store.write()->current_value = 15;
    // Key 105 steps a value up and 104 steps it down. The tyre is at 5, its highest value, so this
    // step must change nothing.
    press(105);
    ASSERT_TRUE(service::setup_value_step(*owners, service::tyre_edit, false));
    EXPECT_EQ(service().values[setup_value::tyre].chosen, 5u);
    menu().loop_store.write()->current_value = 14;
    press(104);
    ASSERT_TRUE(service::setup_value_step(*owners, service::gear_ratio_edit, false));
    EXPECT_EQ(service().values[setup_value::gear_ratio].chosen, 0u);
    // The key is pressed anew for each step, and the step is for the box whose line is
    // highlighted: 15 for the tyre, 14 for the gear ratio.
    press(104);  // gear ratio stays; the tyre box steps down
    menu().loop_store.write()->current_value = 15;
    ASSERT_TRUE(service::setup_value_step(*owners, service::tyre_edit, false));
    EXPECT_EQ(service().values[setup_value::tyre].chosen, 4u);

    change_service([](ServiceRecord& s) {
        s.choices[15] = 1;
        // Chosen, fitted and opened: the box was opened at 3 and still stands at 3, while 2 is
        // fitted. Closing it with Return counts as no change, so the repair is dropped and the
        // chosen value goes back to the 2 on the car.
        s.values[setup_value::tyre] = {3, 2, 3};
    });
    menu().state_store.write()->box_locked = 1;
    press(28);
    ASSERT_TRUE(service::setup_value_step(*owners, service::tyre_edit, false));
    EXPECT_EQ(service().choices[15], 0);
    EXPECT_EQ(service().values[setup_value::tyre].chosen, 2u);
    EXPECT_EQ(menu().state_store.read()->box_locked, 0);
}

TEST_F(PageActions, ASetupBoxOpensOnlyWhenItsRepairFitsTheCredit) {
    change_service([](ServiceRecord& s) {
        s.repair_times[13] = 500;
        s.total = 600;
        s.values[setup_value::tyre].chosen = 4;
    });
    set_credit(1000);
    menu().loop_store.write()->current_value = 15;
    ASSERT_TRUE(act(ActionId::BeginTyreEdit));
    // At 1000 the box stays shut, but the action still answers success.
    EXPECT_EQ(menu().state_store.read()->box_locked, 0);
    // Exactly the time needed is enough: the comparison lets a total equal to the credit through.
    set_credit(1100);
    ASSERT_TRUE(act(ActionId::BeginTyreEdit));
    EXPECT_EQ(menu().state_store.read()->box_locked, 1);
    EXPECT_EQ(menu().state_store.read()->box_kind, 2u);
    // Opening the box notes the value it starts from, which closing it later compares with to tell
    // whether anything was changed.
    EXPECT_EQ(service().values[setup_value::tyre].opened, 4u);
}

}  // namespace
}  // namespace zelk::menu::test_names
