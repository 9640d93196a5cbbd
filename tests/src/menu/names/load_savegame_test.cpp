// A saved game built from the menu stores, written to its slot and loaded back by LoadSavegame:
// the head words and modes come back into the stores, the players and names are what they were
// before once the action returns, and damaged or out-of-range saved games are reported.
#include <fstream>

#include "game_data/names_store.hpp"
#include "menu/actions/load_savegame.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu_state/menu_action.hpp"
#include "names_fixture.hpp"
#include "saves/saved_games.hpp"
#include "saves/slot_names.hpp"
#include "saves/options_file.hpp"
#include "zelk/core/options/old_options_file.hpp"
#include "zelk/test/stage_tables.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu::test_names {
namespace {

using ::zelk::test::action_word;

// Puts one saved game in slot 3 before each test, built from store values that SetUp has just
// filled, so the stores have to be set before the slot is written. A test then changes the live
// stores, one word of the file or the stage tables, and load runs the action as the menu would,
// the page and the highlighted line naming the slot. The outcome is read from the stores, the
// players' records and the program log.
class LoadSavegame : public NamesFixture {
  protected:
    void SetUp() override {
        NamesFixture::SetUp();
        set_name(0, "Ann");
        set_name(2, "Cid");
        system::owner::write(menu().events, [](EventStore& e) {
            e.player_count = 2;
            e.event_kind = 14;
            e.kind_word = 17;
            e.section = 0;
            e.champ.record = 6;
        });
        menu().champ_store.write()->event_mode = 2;
        menu().state_store.write()->class_mode = 2;
        menu().flow_store.write()->colour_a = 4;
        menu().flow_store.write()->colour_b = 5;
        set_word(0, player_field::nationality, 5);
        set_word(0, 80, 0x1111);
        set_record_kind(3);  // nothing to continue: the action only goes back
        saves::write_savegame_slot(*owners, 3, std::span<const std::uint8_t>());
        ASSERT_TRUE(std::filesystem::exists("savedata/savegame/svgame03"));
        written = file();
    }
    std::vector<std::uint8_t> written;
    // Entry n starts at byte 32 * n. The zero bytes wipe what a longer name left there, and a text
    // of at most 31 characters keeps the NUL that name() reads up to.
    void set_name(std::uint32_t n, std::string text) {
        text.resize(32, '\0');
        ASSERT_TRUE(names_store::write_names(owners->players->names, 32 * n, text, "a test's name"));
    }
    std::string name(std::uint32_t n) {
        return reinterpret_cast<const char*>(names_store::name_entry(owners->players->names, n).data());
    }
    void set_word(std::uint32_t player, std::size_t at, std::uint32_t value) {
        system::owner::write(owners->players->players[player], [&](PlayerRecord& r) { r.set_u32(at, value); });
    }
    std::uint32_t word(std::uint32_t player, std::size_t at) { return players_store::record(*owners, player).u32(at); }
    // Changes the stage tables only, so a saved game already written can be loaded against a table
    // it does not agree with.
    void set_record_kind(std::int32_t kind) {
        test::StageTablesBuilder tables;
        // The saved championship stands at record 6 of the first section: its next record (the
        // table's eighth) is of the kind given.
        tables.championship_tags({0, 0, 0, 0, 0, 0, 0, kind});
        system::owner::write(owners->system->stage_tables, [&](records::StagesStore& s) { s = tables.store; });
    }
    std::vector<std::uint8_t> file() { return dir.read("savedata/savegame/svgame03"); }
    std::uint32_t file_word(std::size_t at) {
        const std::vector<std::uint8_t> bytes = file();
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }
    // Patches the bytes kept by SetUp and not the file as it stands, so one case's damage is gone
    // in the next. The stream is a temporary, closed at the end of the statement, before a load
    // reads the file.
    void patch_file(std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> bytes = written;
        std::memcpy(bytes.data() + at, &value, 4);
        std::ofstream("savedata/savegame/svgame03", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The live state the load must leave as it found it.
    void change_live_players() {
        set_name(0, "Zed");
        set_word(0, player_field::nationality, 9);
        system::owner::write(menu().events, [](EventStore& e) {
            e.player_count = 1;
            e.event_kind = 0;
            e.kind_word = 0;
        });
    }
    Status load(std::uint32_t page, std::uint32_t item) {
        set_page(page_word::savegame, page, item);
        return perform_action(context, action_word(ActionId::LoadSavegame));
    }
    std::uint32_t players() { return system::owner::read(menu().events, [](const EventStore& e) { return e.player_count; }); }
};

TEST_F(LoadSavegame, TheBuildKeepsTheStoresWordsAndTheNamesAddress) {
    EXPECT_EQ(file().size(), 32768u);
    EXPECT_EQ(file_word(48), 2u);
    EXPECT_EQ(file_word(56), 6u);
    EXPECT_EQ(file_word(64), 17u);
    EXPECT_EQ(file_word(68), 2u);
    EXPECT_EQ(file_word(72), 2u);
    // The players' records start at byte 76 and take 652 bytes each. Both colours land in the
    // first record, at its bytes 20 and 628.
    EXPECT_EQ(file_word(76 + 20), 4u);
    EXPECT_EQ(file_word(76 + 628), 5u);
    // The record with index 2 starts at 76 + 2 * 652 = 1380. The 64 added to the base is 2 * 32,
    // the byte offset of name 2 in the name table.
    EXPECT_EQ(file_word(76 + 2 * 652 + 24), 0x755784u + 64);
    const std::vector<std::uint8_t> bytes = file();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 76 + 2 * 652 + 292)), "Cid");
    // kind_word is still 17, which goes with kind 14. With the kind now 0, the build writes 24,
    // the code of kind 0, instead of the stale word.
    system::owner::write(menu().events, [](EventStore& e) { e.event_kind = 0; });
    saves::write_savegame_slot(*owners, 3, std::span<const std::uint8_t>());
    EXPECT_EQ(file_word(64), 24u);
}

TEST_F(LoadSavegame, TheStoresComeBackAndThePlayersAreAsBeforeTheLoad) {
    // Without this the event words would hold the saved values already, and the checks on them
    // would pass with no load at all.
    change_live_players();
    ASSERT_TRUE(load(0, 4));
    EXPECT_EQ(players(), 2u);
    system::owner::read(menu().events, [](const EventStore& e) {
        EXPECT_EQ(e.event_kind, 14u);
        EXPECT_EQ(e.kind_word, 17u);
        EXPECT_EQ(e.champ.record, 6u);
    });
    EXPECT_EQ(menu().flow_store.read()->colour_a, 4u);
    EXPECT_EQ(name(0), "Zed");
    EXPECT_EQ(word(0, player_field::nationality), 9u);
}

TEST_F(LoadSavegame, TheGameModeCodeGivesItsKindAndAnUnknownCodeIsKept) {
    // Code 17 gives kind 14, as 30 does, yet kind_word keeps the 17, so a later save can write the
    // same code again.
    const std::pair<std::uint32_t, std::uint32_t> codes[] = {{24, 0}, {5, 1}, {29, 13}, {30, 14}, {17, 14}};
    for (const auto& [code, kind] : codes) {
        EXPECT_EQ(saves::game_mode_of(code).choice, kind) << code;
        patch_file(64, code);
        ASSERT_TRUE(load(0, 4));
        system::owner::read(menu().events, [&](const EventStore& e) {
            EXPECT_EQ(e.event_kind, kind);
            EXPECT_EQ(e.kind_word, code);
        });
    }
}

TEST_F(LoadSavegame, DamagedSavedGamesAreReportedAndThePlayersStay) {
    struct Case {
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    };
    for (const Case c : {Case{68, 4, "an event mode that is none of the known ones"},
                         Case{72, 3, "a class mode that is none of the known ones"},
                         Case{76 + player_field::nationality, 200, "the saved game is corrupt"},
                         Case{728 + player_field::car_number, 34, "the saved game is corrupt"},
                         Case{76 + 0x154, 7, "the saved game is corrupt"}, Case{48, 0, "the saved game is corrupt"}}) {
        change_live_players();
        patch_file(c.at, c.value);
        log.clear();
        // A damaged file is no error of the action: it answers success and the report is in the
        // log. The first message counts slots from zero and the second from one, so slot 3 and
        // slot 4 are the same slot.
        ASSERT_TRUE(load(0, 4)) << c.reason;
        EXPECT_TRUE(log.contains(fmt::format("saves::load_savegame: slot 3 is damaged: {}", c.reason))) << c.reason;
        EXPECT_TRUE(log.contains("The saved game in slot 4 is damaged and was not loaded.")) << c.reason;
        EXPECT_EQ(name(0), "Zed");
        EXPECT_EQ(word(0, player_field::nationality), 9u);
    }
    // With the saved keys and controls taken, a controller past the controller table is corrupt.
    owners->saves->use_save_game_keys = 1;
    change_live_players();
    patch_file(76 + 652 + player_field::controller, 17);
    log.clear();
    ASSERT_TRUE(load(0, 4));
    EXPECT_TRUE(log.contains("saves::load_savegame: slot 3 is damaged: the saved game is corrupt"));
    EXPECT_EQ(name(0), "Zed");
}

TEST_F(LoadSavegame, ACurrentRecordOfAnotherKindIsCorrupt) {
    // The file is the good one from SetUp. Only the table's kind for the next record goes from 3
    // to 2, and that alone makes the load refuse it.
    set_record_kind(2);
    ASSERT_TRUE(load(0, 4));
    EXPECT_TRUE(log.contains("saves::load_savegame: slot 3 is damaged: the saved game is corrupt"));
}

TEST_F(LoadSavegame, TheAutoPagesLastSlotIsLoadedAndNoneBeyondIt) {
    owners->saves->slots.auto_files = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(load(10, 10));  // slot 109: no file, the screen goes back
    auto past = load(10, 11);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "slot past the name list");
}

TEST_F(LoadSavegame, WithoutTheSavedKeysTheLoadedPlayersKeepTodaysKeys) {
    set_word(0, 80, 0x2222);
    ASSERT_EQ(saves::savegame_slot_name(owners->saves->slots, 3).value(), saves::SlotState::Named);
    // The load is called without the action around it, because the action puts the players back
    // and would hide what was loaded. It takes no slot number: slot 3 is named only in the call
    // before, so the two stay in this order.
    ASSERT_EQ(pages::load_savegame(*owners).value(), pages::LoadOutcome::NothingToContinue);
    EXPECT_EQ(word(0, 80), 0x2222u);
    EXPECT_EQ(word(0, player_field::nationality), 5u);  // the rest of the record is the saved one
}

}  // namespace
}  // namespace zelk::menu::test_names

namespace zelk::menu::test_names {
namespace {

// The old options file's player records are taken only within the same ranges.
TEST_F(LoadSavegame, AnOldOptionsFileWithAPlayerOutOfRangeIsDamaged) {
    std::filesystem::create_directories("var");
    options::OptionsModel model = options::model::default_options();
    const auto write_old_file = [&] {
        const std::vector<std::uint8_t> bytes = options::old_file::image_of(model, 0);
        std::ofstream("var/tov.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write_old_file();
    // The default file is accepted first, so the refusal further down can only come from the car
    // number changed in between.
    ASSERT_TRUE(options::read_options_file(*owners, options::model::default_options()).value().has_value());
    model.players[1].record.set_u32(player_field::car_number, 34);
    write_old_file();
    log.clear();
    // The outer result still holds a value: a damaged file is answered with an empty optional, not
    // with an error.
    EXPECT_FALSE(options::read_options_file(*owners, options::model::default_options()).value().has_value());
    EXPECT_TRUE(log.contains("a player's record outside its ranges"));
}

}  // namespace
}  // namespace zelk::menu::test_names
