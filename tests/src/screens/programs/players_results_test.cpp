// The players' results pages (opcodes 54 and 69) and the two-player panel (58) over the harness's
// players and results store on the recording sink: the rows shown, the no-time rules of the two
// pages, the spaced speed cells, the refusals before anything is drawn, the winner's line and the
// finishing order the panel keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "gfx/typefaces/typefaces_fixed_pitch.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/standings/duel_results.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/standings/players_results.hpp"
#include "screens/value_texts.hpp"
#include "standings_rig.hpp"

namespace zelk::screens {
namespace players_results_test {

using test::StandingsRig;

// Draws the players' results pages and the two-player panel and reads the texts back by column and
// row. A test describes its players as rows of time, speed and name slot; players() writes these
// into the records with a plain finishing order and scores, and the test then changes what it is
// about before drawing. Times are in hundredths of a second and speeds in tenths. The duel fixture
// builds on the same one and adds the places. Because players() rewrites the order and the player
// count, changes to those must follow it.
struct PlayerRow {
    std::uint32_t time = 100'000, speed = 1'000, slot = 0;
};

class PlayersResults : public ::testing::Test {
  protected:
    StandingsRig rig{{}};

    // Writes the rows to players 0, 1 and so on and sets the count to their number; players past
    // the last row keep what an earlier call gave them. The scores 50, 51, 52 and 53 tell in the
    // drawn figures which player a row shows.
    void players(std::initializer_list<PlayerRow> rows) {
        std::uint32_t k = 0;
        for (const PlayerRow& row : rows) {
            PlayerRecord player = players_store::record(rig.h.owners, k);
            // Slot 0 in a row means the player's own slot, k + 1, so a test that needs an unnamed
            // player passes 5 instead.
            player.set_u32(player_field::name_slot, row.slot == 0 ? k + 1 : row.slot);
            player.set_u32(player_field::nationality, 2);
            player.set_u32(player_field::car_number, 3);
            player.set_u32(player_field::time, row.time);
            player.set_u32(player_field::figure, row.speed);
            players_store::set_record(rig.h.owners, k, player);
            // The order holds the player's number times four: 0, 4, 8, 12.
            rig.h.menu.results_store.write()->order[k] = 4 * k;
            rig.h.menu.results_store.write()->players[k][menu::result_word::stage_score] = static_cast<std::int32_t>(50 + k);
            ++k;
        }
        system::owner::write(rig.h.menu.events, [&](EventStore& e) { e.player_count = k; });
    }
    void unit(std::uint32_t u) { rig.h.owners.language->unit_setting = u; }
    Status draw(const PlayersResultsLayout& layout) { return draw_players_results(rig.context, rig.h.owners, layout); }
    std::vector<std::string> texts_at(std::int32_t x) const {
        std::vector<std::string> out;
        for (const test::TextRecord& t : rig.at_x(x)) out.push_back(t.text);
        return out;
    }
    std::vector<test::TextRecord> at(std::int32_t x, std::int32_t y) const {
        std::vector<test::TextRecord> out;
        for (const test::TextRecord& t : rig.at_x(x))
            if (t.y == y) out.push_back(t);
        return out;
    }
    // The characters a fixed-pitch text at x draws in typeface 14, one a column.
    std::string fixed(std::int32_t x, std::int32_t y) const {
        std::string text;
        for (const std::int32_t column : gfx::fixed_pitch_columns)
            for (const test::TextRecord& t : at(x + column, y))
                if (t.typeface == 14) text += t.text;
        return text;
    }
};

TEST_F(PlayersResults, ThePlayerCountShowsOneToFourRowsInFinishingOrder) {
    // A count of 0 still shows one row and 7 shows four, so the count is held between 1 and 4.
    for (const auto& [count, rows] : {std::pair{0u, 1u}, std::pair{2u, 2u}, std::pair{7u, 4u}}) {
        SCOPED_TRACE(count);
        rig.sink.glyphs.clear();
        players({{}, {}, {}, {}});
        // Must come after players(), which has just set the count to 4.
        system::owner::write(rig.h.menu.events, [&](EventStore& e) { e.player_count = count; });
        ASSERT_TRUE(draw(stage_players_results));
        EXPECT_EQ(rig.at_x(85).size(), rows + 1);  // the heading, then each row's place label
        EXPECT_EQ(rig.at_x(85)[1], (test::TextRecord{"T1278", 85, 254, 15}));
        EXPECT_EQ(rig.at_x(699).size(), rows + 1);  // the figures column and its heading
        EXPECT_EQ(rig.at_x(699)[1].text, "50");
    }
    // Row word 12 is player 4.
    rig.sink.glyphs.clear();
    players({{}, {}, {}, {.time = 200'000}});
    rig.h.menu.results_store.write()->order = {12, 0, 4, 8};
    ASSERT_TRUE(draw(stage_players_results));
    // 200000 hundredths are 2000 seconds, or 33:20.00, and the score 53 below is 50 + 3, so both
    // come from player 3.
    EXPECT_EQ(fixed(484, 254), "33:20.00");
    EXPECT_EQ(rig.at_x(699)[1].text, "53");
}

TEST_F(PlayersResults, RefusalsComeBeforeAnythingIsDrawn) {
    // The ASSERT leaves this lambda but not the test. Nothing clears the sink between calls, so
    // its emptiness covers the earlier refusals as well.
    const auto refused = [&](const std::string& text) {
        const Status drawn = draw(stage_players_results);
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, text);
        EXPECT_TRUE(rig.sink.glyphs.empty());
    };
    // 2 is not a multiple of four, and 16 would be player 4, one past the last.
    for (const std::uint32_t word : {2u, 16u}) {
        players({{}, {}});
        rig.h.menu.results_store.write()->order[1] = word;
        refused(std::string(row_offset_past_players));
    }
    players({{}, {.slot = 5}});
    refused(std::string(row_player_unnamed));
    // Player 1 still has name slot 5, but with a count of 1 that row is not shown and its name no
    // longer refuses the page.
    players({{}});
    unit(2);
    refused(std::string(unit_without_label));
    unit(1);
    // Unit 1 turns 1234 into 198.6, a factor of about 1.609, which takes this speed to about 2^32,
    // the limit of 32 bits. In unit 0 the same speed is drawn.
    players({{.speed = 2'668'841'917}});
    refused(std::string(div_traps));
    unit(0);
    players({{}});
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.entry = 8; });
    refused("a record index past its table's end");
    // Index 7, a stage table's end word, passes the index check; its stage line then refuses it.
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.entry = 7; });
    const Status at_end = draw(stage_players_results);
    ASSERT_FALSE(at_end);
    EXPECT_EQ(at_end.error().text, end_mark_as_record);
    // Index 6 is the last that draws, and its success shows that the entry alone caused the two
    // refusals before it.
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.entry = 6; });
    EXPECT_TRUE(draw(stage_players_results));
}

TEST_F(PlayersResults, TheTwoPagesTellNoTimeApartInTheFirstRowOnly) {
    // 3600001 is ten hours and one hundredth. The stage page shows it as no time in the first row
    // but as a time in the second, while the time trial page shows it as a time in its first row.
    players({{.time = 3'600'001}, {.time = 3'600'001}});
    ASSERT_TRUE(draw(stage_players_results));
    EXPECT_EQ(at(440, 254), (std::vector<test::TextRecord>{{"T1274", 440, 254, 14}}));
    EXPECT_TRUE(at(384, 254).empty());  // no time's first column
    EXPECT_EQ(fixed(484, 277), "10:00:00");  // the second row's time (eight columns of it)
    EXPECT_EQ(fixed(599, 277), "00:00.00");  // and its gap
    EXPECT_EQ(at(479, 277), (std::vector<test::TextRecord>{{"T1401", 479, 277, 15}}));

    rig.sink.glyphs.clear();
    players({{.time = 3'600'001}});
    ASSERT_TRUE(draw(time_trial_players_results));
    EXPECT_EQ(fixed(514, 254), "10:00:00");
    // The buffer holds the full text, eleven characters and the ending zero, where the drawn
    // columns show just the first eight.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.h.menu.text_buffers.text.read()->data()), 12),
              std::string("10:00:00.01\0", 12));
    EXPECT_TRUE(at(440, 254).empty());

    rig.sink.glyphs.clear();
    // The second player is at exactly 3600000, which this page shows as no time.
    players({{.time = 3'600'001}, {.time = 3'600'000}});
    ASSERT_TRUE(draw(time_trial_players_results));
    EXPECT_EQ(at(440, 277), (std::vector<test::TextRecord>{{"T1274", 440, 277, 14}}));  // not shifted
    EXPECT_TRUE(at(509, 277).empty());                                                   // no gap without a time
    EXPECT_TRUE(rig.at_x(699).empty());                                                  // no figures column
    EXPECT_EQ(rig.at_x(115)[0].text, "T536");                                            // headings shifted by 30
}

TEST_F(PlayersResults, TheSpeedStandsInSpacedCellsInItsUnit) {
    players({{.speed = 1234}});
    unit(1);
    ASSERT_TRUE(draw(stage_players_results));
    // 123.4 becomes 198.6 in unit 1. The digits before the point stand 13 apart, the point and the
    // last digit 9 apart.
    const std::vector<std::pair<std::int32_t, std::string>> cells{{608, "1"}, {621, "9"}, {634, "8"}, {643, "."}, {652, "6"}};
    for (const auto& [x, text] : cells) EXPECT_EQ(texts_at(x), std::vector<std::string>{text}) << x;
    EXPECT_EQ(texts_at(602), std::vector<std::string>{"T1396"});

    rig.sink.glyphs.clear();
    unit(0);
    players({{.speed = 2'668'841'917}});
    ASSERT_TRUE(draw(time_trial_players_results));
    std::string shown;
    std::vector<test::TextRecord> row;
    // Starting at x 540 leaves out the row's time; the cells are then sorted by x so that the
    // number reads from left to right.
    for (const test::TextRecord& t : rig.sink.texts())
        if (t.y == 254 && t.typeface == 14 && t.x >= 540) row.push_back(t);
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    for (const test::TextRecord& t : row) shown += t.text;
    EXPECT_EQ(shown, "266884191.7");
}

class DuelResults : public PlayersResults {
  protected:
    // Sets both places and fills the order with 9, which is no multiple of four, so a word the
    // panel did not write is noticed. Call it after players(), which would put a valid order back.
    void places(std::int32_t first, std::int32_t second) {
        auto results = rig.h.menu.results_store.write();
        results->players[0][menu::result_word::place] = first;
        results->players[1][menu::result_word::place] = second;
        results->order = {9, 9, 9, 9};
    }
    Status draw_panel() { return draw_two_player_results(rig.context, rig.h.owners); }
};

TEST_F(DuelResults, EqualTimesMakePlayerOneTheWinnerAndTheOrderIsKept) {
    players({{.time = 50'000}, {.time = 50'000}});
    places(1, 2);
    ASSERT_TRUE(draw_panel());
    const auto labels = rig.at_x(253);
    EXPECT_NE(std::find(labels.begin(), labels.end(), test::TextRecord{"T533", 253, 208, 16}), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), test::TextRecord{"T534", 253, 231, 16}), labels.end());
    // With equal times player 0 comes first, so the order is 0 and then 4; one hundredth more for
    // that player turns it round below.
    EXPECT_EQ((std::array<std::uint32_t, 2>{rig.h.menu.results_store.read()->order[0], rig.h.menu.results_store.read()->order[1]}),
              (std::array<std::uint32_t, 2>{0, 4}));

    rig.sink.glyphs.clear();
    players({{.time = 50'001}, {.time = 50'000}});
    places(2, 21);
    ASSERT_TRUE(draw_panel());
    EXPECT_EQ((std::array<std::uint32_t, 2>{rig.h.menu.results_store.read()->order[0], rig.h.menu.results_store.read()->order[1]}),
              (std::array<std::uint32_t, 2>{4, 0}));
    EXPECT_EQ(at(566, 299), (std::vector<test::TextRecord>{{"T1298", 566, 299, 15}}));  // place 21's label
}

TEST_F(DuelResults, APlayerWithoutATimeAndTheRefusals) {
    // 3600000 is the no-time value here, so player 1 gets the label T1274, while 50000 hundredths
    // are 500 seconds, or 08:20.00.
    players({{.time = 50'000}, {.time = 3'600'000}});
    places(1, 2);
    ASSERT_TRUE(draw_panel());
    EXPECT_EQ(at(641, 231), (std::vector<test::TextRecord>{{"T1274", 641, 231, 14}}));
    EXPECT_EQ(fixed(685, 208), "08:20.00");
    for (const test::TextRecord& t : at(641, 208)) EXPECT_NE(t.text, "T1274");

    // Places 1 to 21 have labels. Each pair breaks one end of that range and a different player,
    // so both players' places are seen to be checked.
    for (const auto& [first, second] : {std::pair{0, 1}, std::pair{1, 22}}) {
        rig.sink.glyphs.clear();
        places(first, second);
        const Status refused = draw_panel();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text, duel_place_past_labels);
        EXPECT_TRUE(rig.sink.glyphs.empty());
    }
    players({{}, {.slot = 5}});
    // Puts valid places back, so that the name slot is the remaining ground for refusal.
    places(1, 2);
    EXPECT_EQ(draw_panel().error().text, duel_player_unnamed);
}

}  // namespace players_results_test
}  // namespace zelk::screens
