/*
 * Ranks the four players and adds up the stage scores. The functions on plain stores do the
 * arithmetic; the ones taking `Owners` first copy the players' times and figures, look up the
 * target time and then open the results for writing. Places link the two halves: `rank_players`
 * writes them, and `score_stage` reads them back for three or four players, so the ranking must
 * come first there.
 */
#include "menu/results/results_setups.hpp"

#include <algorithm>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "race/launch/copy_rally_times.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"

namespace zelk::menu {

namespace rw = result_word;

std::int32_t position_points(std::uint32_t place) {
    // Place 1 earns 20,000 and place 15 earns 6,000.
    return place == 0 ? 0 : 21'000 - 1'000 * static_cast<std::int32_t>(place);
}

std::array<std::uint32_t, 4> rank_order(const ResultsStore& results, const StageRuns& runs, bool by_scores) {
    // Starting from the highest number, the stable sort leaves equal players in that order. Times
    // of 500, 400, 400 and 600 give the order 2, 1, 0, 3. All four slots are ranked, whatever the
    // number of players.
    std::array<std::uint32_t, 4> order{3, 2, 1, 0};
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        if (by_scores) return results.players[a][rw::total_after] > results.players[b][rw::total_after];
        return runs[a].time < runs[b].time;
    };
    std::stable_sort(order.begin(), order.end(), better);
    return order;
}

void rank_players(ResultsStore& results, DrawWorkStore& work, const StageRuns& runs, bool by_scores) {
    const std::array<std::uint32_t, 4> order = rank_order(results, runs, by_scores);
    for (std::uint32_t place = 0; place < 4; ++place) {
        // The order holds the player number times 4, so player 2 is stored as 8, while the place
        // below counts from 1.
        results.order[place] = order[place] * 4;
        results.players[order[place]][rw::place] = static_cast<std::int32_t>(place + 1);
    }
    work.screen_result = 3;
}

Status score_stage(ResultsStore& results, const StageRuns& runs, std::uint32_t player_count, std::int32_t target) {
    if (player_count < 2 || player_count > 4) return Error::bad_input("a player count off 2 to 4");
    std::array<std::uint32_t, 4> places{};
    for (std::uint32_t i = 0; i < player_count; ++i)
        places[i] = static_cast<std::uint32_t>(results.players[i][rw::place]);
    if (player_count == 2) {
        // A tie gives player 0 the first place, unlike `rank_order`, which puts the higher number
        // first.
        places[0] = runs[1].time < runs[0].time ? 2 : 1;
        places[1] = 3 - places[0];
    }
    // All places are tested before the first write, so a refusal leaves the results as they were.
    // A negative place becomes a huge unsigned number and is refused too.
    for (std::uint32_t i = 0; i < player_count; ++i) {
        if (places[i] >= points_places) return Error::bad_input("a position past the points table");
    }
    for (std::uint32_t i = 0; i < player_count; ++i) {
        PlayerResult& r = results.players[i];
        // The last total becomes the starting one, so a second call for the same stage would add
        // its score again.
        r[rw::total_before] = r[rw::total_after];
        r[rw::position_points] = position_points(places[i]);
        // Only a time under the target earns a bonus: with a target of 30,000, a time of 28,500
        // gives 1,500 and 31,000 gives 0. Second place and a figure of 200 make that first score
        // 1,500 + 19,000 + 200 = 20,700.
        r[rw::time_bonus] = target >= runs[i].time ? target - runs[i].time : 0;
        r[rw::figure] = runs[i].figure;
        r[rw::stage_score] = r[rw::time_bonus] + r[rw::position_points] + r[rw::figure];
        r[rw::total_after] = r[rw::stage_score] + r[rw::total_before];
        if (player_count == 2) r[rw::place] = static_cast<std::int32_t>(places[i]);
    }
    return ok();
}

namespace {

StageRuns player_runs(Owners& owners) {
    StageRuns runs;
    for (std::uint32_t p = 0; p < 4; ++p) {
        const PlayerRecord record = players_store::record(owners, p);
        runs[p] = {record.i32(player_field::time), record.i32(player_field::figure)};
    }
    return runs;
}

// The target time of the event's stage record.
Result<std::int32_t> target_time(Owners& owners) {
    // The three words are taken in one read, so they belong to the same event.
    const auto [group, stage, index] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry};
    });
    const records::StageListEntry listed = ZELK_TRY(records::stage_list_entry(group, stage));
    const race::rally::StagePlace place = ZELK_TRY(race::rally::stage_place(listed, index));
    return system::owner::read(owners.system->stage_tables,
                               [&](const records::StagesStore& tables) -> Result<std::int32_t> {
                                   const auto record = ZELK_TRY(records::stages_store::record_of(tables, place.table));
                                   return records::stages_store::field_i32(record, records::record_field::race_stage);
                               });
}

}  // namespace

void rank_players(Owners& owners, bool by_scores) {
    const StageRuns runs = player_runs(owners);
    auto results = owners.screens->results_store.write();
    rank_players(*results, *owners.screens->draw_work_store.write(), runs, by_scores);
}

Status results_setups(Owners& owners, std::uint32_t player_count) {
    // Looked up first: if it fails, the results are not touched.
    const std::int32_t target = ZELK_TRY(target_time(owners));
    const StageRuns runs = player_runs(owners);
    return score_stage(*owners.screens->results_store.write(), runs, player_count, target);
}

}  // namespace zelk::menu
