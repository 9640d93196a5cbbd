/*
 * Checks the steps that change the players' records: stage times, clearing, machine settings for a
 * saved game, hot keys, numbering and snapshots. The records are first filled with marked values,
 * so the tests see both what a step changes and what it must leave alone. The player count and the
 * current player come from the event store, and a step that depends on them refuses values outside
 * its range.
 */
#include "game_data/players_store.hpp"

#include <gtest/gtest.h>

#include <array>

#include "game_data/names_store.hpp"
#include "game_data_fixture.hpp"

namespace zelk {
namespace {

namespace pf = player_field;
using PlayersStore = test::GameDataTest;

// The count decides who is touched, and the entry word decides how: entry 1 adds the stage's time
// to the total, while the entries 2 and 6 tried here give the time-out in both words.
TEST_F(PlayersStore, StageTimesTouchOnlyThePlayersTakingPart) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        set_player_word(n, pf::time, 100 + n);
        set_player_word(n, pf::total, 1000);
        set_player_word(n, pf::entry, 1);
    }
    set_player_count(1);
    ASSERT_TRUE(players_store::add_stage_times(*owners).ok());
    EXPECT_EQ(player_word(0, pf::total), 1100u);
    EXPECT_EQ(player_word(1, pf::total), 1000u);

    set_player_count(3);
    set_player_word(1, pf::entry, 2);
    set_player_word(2, pf::entry, 6);
    ASSERT_TRUE(players_store::add_stage_times(*owners).ok());
    // Player 0 gains its 100 a second time, from 1100 to 1200.
    EXPECT_EQ(player_word(0, pf::total), 1200u);
    for (std::uint32_t n : {1u, 2u}) {
        EXPECT_EQ(player_word(n, pf::time), 3'600'000u);
        EXPECT_EQ(player_word(n, pf::total), 3'600'000u);
    }
    EXPECT_EQ(player_word(3, pf::total), 1000u);

    // Entering sets the entry to 1 and the time to 0 for players 0 to 2. Player 3 is past the
    // count and keeps its 103.
    ASSERT_TRUE(players_store::enter_players(*owners).ok());
    EXPECT_EQ(player_word(2, pf::entry), 1u);
    EXPECT_EQ(player_word(2, pf::time), 0u);
    EXPECT_EQ(player_word(3, pf::time), 103u);

    for (std::uint32_t count : {0u, 5u}) {
        set_player_count(count);
        EXPECT_EQ(players_store::enter_players(*owners).error().text, "a player count of 0 or past 4");
        EXPECT_EQ(players_store::add_stage_times(*owners).error().text, "a player count of 0 or past 4");
    }
}

TEST_F(PlayersStore, ClearingTheCurrentPlayerZeroesItsTables) {
    PlayerRecord full;
    // No byte is 0 or 0xFF beforehand, so a byte cleared by mistake shows up at its own offset.
    full.fill(0, full.size, 0x11);
    players_store::set_record(*owners, 2, full);
    set_current_player(2);
    ASSERT_TRUE(players_store::clear_current_player_tables(*owners).ok());
    PlayerRecord r = players_store::record(*owners, 2);
    for (std::size_t k = 0; k < r.size; ++k) {
        bool cleared = (k >= 212 && k < 268) || (k >= 380 && k < 524) || (k >= 588 && k < 620);
        // These four bytes are the state flags, which become -1 and not 0. They are checked as one
        // word after the loop.
        if (k >= 632 && k < 636) continue;
        EXPECT_EQ(r.u8(k), cleared ? 0 : 0x11) << k;
    }
    EXPECT_EQ(r.i32(pf::state_flags), -1);
    // Players are numbered 0 to 3, so 4 stands for no player and the step must refuse it.
    set_current_player(4);
    EXPECT_EQ(players_store::clear_current_player_tables(*owners).error().text,
              "no current player object: the original writes through null");
}

TEST_F(PlayersStore, MachineSettingsGoIntoTheSavedGameAndNothingElse) {
    PlayerRecord mine;
    // The two fill values tell where each saved byte came from: 0xEE from a player's record, 0x33
    // from the saved game as it was.
    mine.fill(0, mine.size, 0xEE);
    for (std::uint32_t n = 0; n < 4; ++n) players_store::set_record(*owners, n, mine);
    std::array<std::uint8_t, players_store::saved_game_size> saved;
    saved.fill(0x33);
    ASSERT_TRUE(players_store::keep_machine_settings(*owners, saved).ok());
    for (std::uint32_t n = 0; n < 4; ++n)
        for (std::size_t k = 0; k < owners::player_record_size; ++k) {
            bool machine = (k >= 28 && k <= 39) || (k >= 44 && k <= 123) || (k >= 376 && k <= 379);
            // The players' records start at byte 76 of the saved game, 652 bytes apart, so byte 28
            // of player 1 is at 76 + 652 + 28 = 756.
            EXPECT_EQ(saved[76 + 652 * n + k], machine ? 0xEE : 0x33) << n << " " << k;
        }
    EXPECT_EQ(saved[75], 0x33);
    EXPECT_EQ(saved[76 + 652 * 4], 0x33);
    // 1000 bytes hold player 0's settings, but player 1's last range starts at 76 + 652 + 376 =
    // 1104, past the end.
    std::array<std::uint8_t, 1000> small{};
    EXPECT_EQ(players_store::keep_machine_settings(*owners, small).error().text, "a saved car's setting");
}

TEST_F(PlayersStore, HotKeysTakeTheirNumberTwinsUnlessAPlayerHoldsThem) {
    std::array<std::uint8_t, 128> keys{};
    struct Case {
        std::uint32_t kind, index;
        std::uint8_t key;
    };
    const Case function_keys[] = {{0, 0, 59}, {3, 0, 62}, {5, 0, 63}, {4, 0, 88}, {4, 1, 66},
                                  {4, 3, 68}, {4, 5, 64}, {4, 6, 87}};
    for (const Case& c : function_keys) {
        keys.fill(0);
        keys[c.key] = 1;
        EXPECT_TRUE(players_store::hot_key_down(*owners, keys, c.kind, c.index)) << c.kind << " " << c.index;
        keys.fill(0);
        // The twin is the number-row key 57 codes lower, so 59 pairs with 2. Codes 87 and 88 do
        // not follow that rule and pair with 12 and 13.
        keys[c.key == 87 ? 12 : c.key == 88 ? 13 : c.key - 57] = 1;
        EXPECT_TRUE(players_store::hot_key_down(*owners, keys, c.kind, c.index)) << c.kind << " twin";
    }
    // Scan code 6 (F5's twin) taken as a control by player 3.
    system::owner::write(owners->players->players[3], [](PlayerRecord& r) { r.set_u8(pf::key_scan_codes + 5, 6); });
    keys.fill(0);
    keys[6] = 1;
    EXPECT_FALSE(players_store::hot_key_down(*owners, keys, 5, 0));
    keys[63] = 1;
    // A player's control takes away only the twin. The function key itself still works.
    EXPECT_TRUE(players_store::hot_key_down(*owners, keys, 5, 0));
    // Kind 4 with index 7 has no hot key, so the answer is no even with keys held down.
    EXPECT_FALSE(players_store::hot_key_down(*owners, keys, 4, 7));
}

TEST_F(PlayersStore, NumberingCopiesTheNamesAndASnapshotComesBack) {
    ASSERT_TRUE(names_store::write_names(owners->players->names, 32, std::string("Second"), "a default name").ok());
    players_store::number_players(*owners);
    PlayerRecord second = players_store::record(*owners, 1);
    // The name slot counts from 1, so player 1 has slot 2. Its name is the 32 bytes starting at
    // 32.
    EXPECT_EQ(second.u32(pf::name_slot), 2u);
    EXPECT_EQ(second.text(pf::name_copy), "Second");

    // The snapshot holds both the records and the names, so restoring brings back the total of 0
    // and the name "Second" together.
    auto kept = players_store::snapshot(*owners);
    set_player_word(1, pf::total, 77);
    ASSERT_TRUE(names_store::write_names(owners->players->names, 32, std::string("Other!"), "a default name").ok());
    players_store::restore(*owners, kept);
    EXPECT_EQ(player_word(1, pf::total), 0u);
    EXPECT_EQ(names_store::name_entry(owners->players->names, 1).text(0), "Second");
}

}  // namespace
}  // namespace zelk
