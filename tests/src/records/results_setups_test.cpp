// The multi-player stage places and scores: the ranking's order among equal values, two players
// placed by their times, the time bonus never below 0, the points table's end, and the scores
// over the owners from the event's stage record.
#include "menu/results/results_setups.hpp"

#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk {
namespace {

namespace rw = menu::result_word;
using menu::StageRuns;

TEST(StageRanking, PlayersArePlacedByTimesOrTotalsTheHigherNumberedFirstOnATie) {
    struct Case {
        const char* name;
        bool by_scores;
        // The values are listed by player, while `order` is listed by place: {2, 0, 3, 1} puts
        // player 2 first and player 1 last.
        std::array<std::int32_t, 4> values;  // times, or totals after the stage
        std::array<std::uint32_t, 4> order;
    };
    // Totals rank from high to low and times from low to high. In {50, 10, 50, 20} players 0 and 2
    // tie, so 2 comes first, then 0, then 3 with 20 and 1 with 10.
    const Case cases[] = {
        {"equal totals", true, {500, 500, 500, 500}, {3, 2, 1, 0}},
        {"equal times", false, {9, 9, 9, 9}, {3, 2, 1, 0}},
        {"totals, higher first", true, {10, 40, 20, 30}, {1, 3, 2, 0}},
        {"times, lower first", false, {10, 40, 20, 30}, {0, 2, 3, 1}},
        {"two tied at the top", true, {50, 10, 50, 20}, {2, 0, 3, 1}},
        {"negative totals", true, {-5, 0, -1, -7}, {1, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu::ResultsStore results;
        menu::DrawWorkStore work;
        StageRuns runs;
        for (std::uint32_t p = 0; p < 4; ++p) {
            // Only the source in use is filled. Ranking by the other one would see four zeros, a
            // tie, and give {3, 2, 1, 0}.
            if (c.by_scores)
                results.players[p][rw::total_after] = c.values[p];
            else
                runs[p].time = c.values[p];
        }
        menu::rank_players(results, work, runs, c.by_scores);
        for (std::uint32_t place = 0; place < 4; ++place) {
            // The order holds player numbers times 4, so player 3 is stored as 12, while the place
            // in each player's own record counts from 1.
            EXPECT_EQ(results.order[place], c.order[place] * 4) << place;
            EXPECT_EQ(results.players[c.order[place]][rw::place], static_cast<std::int32_t>(place + 1));
        }
        EXPECT_EQ(work.screen_result, 3u);
    }
}

TEST(StageScores, TwoPlayersArePlacedByTheirTimesATieToPlayerZero) {
    struct Case {
        std::int32_t time_0, time_1;
        std::int32_t place_0, place_1;
    };
    // On a tie player 0 is placed first here, the reverse of rank_players, where the higher number
    // wins.
    for (const Case& c : {Case{60'000, 60'000, 1, 2}, Case{61'000, 60'000, 2, 1}, Case{59'000, 60'000, 1, 2}}) {
        menu::ResultsStore results;
        results.players[0][rw::total_after] = 1'000;
        // Each run is a time and a figure that is added to the score as it stands; the last
        // argument of score_stage is the target time.
        const StageRuns runs{{{c.time_0, 7}, {c.time_1, 8}}};
        ASSERT_TRUE(menu::score_stage(results, runs, 2, 100'000));
        const menu::PlayerResult& a = results.players[0];
        const menu::PlayerResult& b = results.players[1];
        EXPECT_EQ(a[rw::place], c.place_0);
        EXPECT_EQ(b[rw::place], c.place_1);
        EXPECT_EQ(a[rw::position_points], c.place_0 == 1 ? 20'000 : 19'000);
        EXPECT_EQ(b[rw::position_points], c.place_1 == 1 ? 20'000 : 19'000);
        EXPECT_EQ(a[rw::time_bonus], 100'000 - c.time_0);
        EXPECT_EQ(a[rw::figure], 7);
        // In the first case the bonus is 100'000 - 60'000 = 40'000, so the stage gives 40'000 +
        // 20'000 + 7 = 60'007 and the total goes from 1'000 to 61'007.
        EXPECT_EQ(a[rw::stage_score], a[rw::time_bonus] + a[rw::position_points] + 7);
        EXPECT_EQ(a[rw::total_before], 1'000);
        EXPECT_EQ(a[rw::total_after], a[rw::stage_score] + 1'000);
        EXPECT_EQ(b[rw::total_before], 0);
        // The count is 2, so the records past it are not touched.
        EXPECT_EQ(results.players[2], menu::PlayerResult{});
    }
}

TEST(StageScores, MorePlayersKeepTheirPlacesAndABonusIsNeverNegative) {
    menu::ResultsStore results;
    // Player 0 has the best time but stands fourth. With more than two players the places are
    // taken as given and not worked out from the times.
    for (std::uint32_t p = 0; p < 4; ++p) results.players[p][rw::place] = static_cast<std::int32_t>(4 - p);
    results.players[3][rw::place] = 15;
    const StageRuns runs{{{90, 1}, {100, 2}, {110, 3}, {120, 4}}};
    ASSERT_TRUE(menu::score_stage(results, runs, 4, 100));
    // Each place is worth 1'000 less than the one before: 20'000 for the first, 17'000 for the
    // fourth and 6'000 for the fifteenth.
    const std::int32_t points[] = {17'000, 18'000, 19'000, 6'000};
    // Against a target of 100, a time of 90 earns 10; 110 would give -10 and is held at 0.
    const std::int32_t bonus[] = {10, 0, 0, 0};
    for (std::uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(results.players[p][rw::position_points], points[p]) << p;
        EXPECT_EQ(results.players[p][rw::time_bonus], bonus[p]) << p;
        EXPECT_EQ(results.players[p][rw::stage_score], bonus[p] + points[p] + static_cast<std::int32_t>(p + 1));
    }

    // A place of 16 is past the points table, and nothing is scored.
    const menu::ResultsStore before = [&] {
        menu::ResultsStore r = results;
        r.players[2][rw::place] = 16;
        return r;
    }();
    menu::ResultsStore refused = before;
    EXPECT_EQ(menu::score_stage(refused, runs, 3, 100).error().text, "a position past the points table");
    // Players 0 and 1 have valid places, and scoring them again would move their totals, so
    // equality shows that the refusal comes before anything is written.
    EXPECT_EQ(refused.players, before.players);
    EXPECT_EQ(menu::score_stage(refused, runs, 1, 100).error().text, "a player count off 2 to 4");
}

// Over the owners: the target is the `race_stage` of the event's stage record, stage 2 of group
// 0 (list B's second entry, stage table 7), record 3.
TEST(StageScores, TheTargetIsTheEventsStageRecord) {
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    system::owner::write(owners->system->stage_tables, [](records::StagesStore& t) {
        // Only this record gets a target, so the bonuses below come out right only if the event's
        // choice leads to it.
        const auto record = *records::stages_store::record_mut(t, {1, 7, 3});
        records::stages_store::set_field(record, records::record_field::race_stage, 50'000);
    });
    system::owner::write(owners->screens->events, [](EventStore& e) {
        e.stage_group = 0;
        e.stage = 1;
        e.entry = 3;
    });
    for (std::uint32_t p = 0; p < 2; ++p) {
        system::owner::write(owners->players->players[p], [&](PlayerRecord& r) {
            // The times are 40'000 and 60'000 around the target of 50'000, so one player earns a
            // bonus of 10'000 and the other is held at 0.
            r.set_i32(player_field::time, 40'000 + 20'000 * static_cast<std::int32_t>(p));
            r.set_i32(player_field::figure, 5);
        });
    }
    ASSERT_TRUE(menu::results_setups(*owners, 2));
    const menu::ResultsStore results = *owners->screens->results_store.read();
    EXPECT_EQ(results.players[0][rw::time_bonus], 10'000);
    EXPECT_EQ(results.players[1][rw::time_bonus], 0);
    EXPECT_EQ(results.players[0][rw::stage_score], 10'000 + 20'000 + 5);
    EXPECT_EQ(results.players[1][rw::stage_score], 19'000 + 5);

    // Ranked by totals the first player leads.
    menu::rank_players(*owners, true);
    // The totals are 30'005 and 19'005, and the entry is player 0 times 4, which is 0.
    EXPECT_EQ(owners->screens->results_store.read()->order[0], 0u);

    // Entry 7 stands on the table's end mark and entry 8 lies past it, and each has a refusal of
    // its own.
    system::owner::write(owners->screens->events, [](EventStore& e) { e.entry = 7; });
    EXPECT_EQ(menu::results_setups(*owners, 2).error().text, "a table's end mark read as a record");
    system::owner::write(owners->screens->events, [](EventStore& e) { e.entry = 8; });
    EXPECT_EQ(menu::results_setups(*owners, 2).error().text, "a record index past its table's end");
}

}  // namespace
}  // namespace zelk
