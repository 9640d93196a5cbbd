// Two and three players in turn, in a single rally and in a championship, as players walk them
// from the main menu of the folder as its writer leaves it, each with the keys the folder binds
// to him: on the loop (the first stage) player 1 runs off the road and is put back until the
// race's rules stop his car, player 2 steers round to the finish and a third player leaves his
// race through its quit question; the results rank every driver with a time ahead of those
// without, with the gaps to the leader and the points by place, and every player's next race
// runs. Once the first player's car was stopped by the race's rules, the other players' races
// ended within a second, no results page came and the next stage launched no race at all.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "loop_run_off.hpp"
#include "players_results.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace in_turn_walk_test {

using namespace players_results;

constexpr std::string_view loaded = "race::load_stage: loaded";

// The game clock of these walks: 100 ms a frame shown, twice the real clock's pace at the 20
// frames a second the folder's options allow, so that the straight courses' races and the waits
// at the start take half as long, while a car steered round the loop from look to look moves
// little enough between two looks to be held to the road.
const std::string steered_clock = "ZELK_FRAME_MS=100";

// Which of `lines` the log shows first after the walk's place, once one has come; none when none
// has in two minutes.
std::optional<std::string_view> first_of(WalkedGame& run, std::initializer_list<std::string_view> lines) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
        const std::string log = run.log();
        std::optional<std::string_view> first;
        std::size_t first_at = std::string::npos;
        for (const std::string_view line : lines)
            if (const std::size_t at = log.find(line, run.walk->place()); at < first_at) first_at = at, first = line;
        if (first) return first;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// Whoever's race runs now: the player number of the launch line after `from`, counted from 0.
std::uint32_t player_racing(const std::string& log, std::size_t from) {
    constexpr std::string_view launch = "race::launch: player ";
    const std::size_t at = log.rfind(launch);
    if (at == std::string::npos || at < from) return 0;
    return static_cast<std::uint32_t>(std::atoi(log.c_str() + at + launch.size()) - 1);
}

// The first player's race of the round, under way on the loop: stopped by the race's rules (run
// off the road and put back until the knocks break the car down), or, when the knocks do not,
// left through the quit question; gives the log line of its end, never a finish.
// `ended_at` is where the log's line of that end starts.
WalkStep first_player_out(WalkedGame& run, std::string& cause, std::size_t& ended_at) {
    if (WalkStep recording = run.walk->wait("replay check: recording, clock 1000:"); !recording) return recording;
    const LoopRaceEnd ended = run_off_until_stopped(run);
    if (!ended.step) return ended.step;
    cause = ended.cause;
    ended_at = ended.at;
    if (cause.find("car 0 ") == std::string::npos && cause.find("quit question") == std::string::npos)
        return {"the first player's race ended some other way: " + cause};
    if (cause.find("finished") != std::string::npos) return {"the first player's race finished: " + cause};
    return {};
}

// The players after the first, each his race on the loop loaded in turn (the first once the
// first player's race has ended, its lines read from that end at `first_ended`, each next one as
// the last one's ends): player 2 steered round to the finish with his own keys, a third player's
// race left through its quit question ("y") once it records; after the last the log line `until`
// (the round's results).
WalkStep others_race(WalkedGame& run, std::size_t first_ended, std::uint32_t players, std::string_view until) {
    std::size_t from = first_ended;
    if (WalkStep next = run.walk->wait_after(from, loaded); !next) return {"player 2's race: " + next.why};
    for (std::uint32_t p = 1; p < players; ++p) {
        if (p > 1) from = run.walk->place();
        if (WalkStep go = run.walk->wait_after(from, "replay check: recording, clock 1:"); !go) return go;
        const std::string_view over = p + 1 == players ? until : loaded;
        WalkStep raced = p == 1 ? steer_round_the_loop_until(run, driving_keys(run.folder.path(), p), over)
                                : run.walk->ask_and_answer("Escape", "y", over);
        if (!raced) return {fmt::format("player {}'s race: {}", p + 1, raced.why)};
    }
    return {};
}

// The races of a stage in turn on a straight course, from the first one's load: each the player's
// the launch line names, driven from its go with that player's own accelerator to its finish, past
// ten seconds of its clock; after the last, `until`. Gives the players who raced, in turn.
WalkStep each_runs_to_the_finish(WalkedGame& run, std::string_view until, std::vector<std::uint32_t>& raced) {
    MenuWalk& walk = *run.walk;
    if (WalkStep first = walk.wait(loaded); !first) return {"the first race: " + first.why};
    for (;;) {
        const std::size_t from = walk.place();
        const std::uint32_t p = player_racing(run.log(), 0);
        raced.push_back(p);
        if (WalkStep go = walk.wait("replay check: recording, clock 1:"); !go) return go;
        const std::string accelerate = driving_keys(run.folder.path(), p).accelerate;
        if (WalkStep held = walk.hold(accelerate); !held) return held;
        if (WalkStep over = walk.wait(race_ends); !over) return {fmt::format("player {}'s race: {}", p + 1, over.why)};
        if (WalkStep let_go = walk.release(accelerate); !let_go) return let_go;
        const std::string log = run.log();
        const std::size_t end = log.find(race_ends, from);
        if (log.compare(end + race_ends.size(), 14, "car 0 finished") != 0)
            return {fmt::format("player {}'s race did not end at the finish", p + 1)};
        const std::size_t ten = log.find("replay check: recording, clock 1000:", from);
        if (ten == std::string::npos || ten > end) return {fmt::format("player {}'s race ended before ten seconds", p + 1)};
        // The next player's race, or the results.
        const std::optional<std::string_view> next = first_of(run, {loaded, until});
        if (!next) return {fmt::format("neither another race nor {} after player {}'s", until, p + 1)};
        if (WalkStep on = walk.wait(*next); !on) return on;
        if (*next == until) return {};
    }
}

// From a stage's results, Return page after page (the stage's overall results, its best times
// when a time is among its ten best, the rally's results so far) until `screen` takes keys; a
// review before it ends the walk.
WalkStep pages_to(WalkedGame& run, std::string_view screen) {
    for (int k = 0; k < 6; ++k) {
        if (WalkStep next = run.walk->press("Return", ": takes keys"); !next) return next;
        const std::string shown = run.screen_taking_keys();
        if (shown == screen) return {};
        if (shown.ends_with("review_loop")) return {fmt::format("{} came, not {}", shown, screen)};
    }
    return {fmt::format("no {} after six pages", screen)};
}

// A results page's rows as the walk reads them: from y 240, 25 pixels apart, each its place
// ending at x 190 (typeface 16, or 13 lit), the driver's name from x 250, his time (fixed pitch)
// from x 490, or the no-time text (1274) at x 495, and from the second place on the gap to the
// leader's time from x 615.
struct ResultRow {
    std::uint32_t place = 0;
    bool timed = false, gap = false;
    std::optional<std::uint32_t> player;  // the player whose name the row shows
};
// The place the page's first row shows (a page shows ten places from 1, 11, ... 81), or 0.
std::uint32_t first_place_shown(const ScreenGrab& shot) {
    for (std::uint32_t place = 1; place <= 81; place += 10)
        for (const std::uint32_t face : {16u, 13u})
            if (texts_shown(shot, {{std::to_string(place), face, 190, 240, TextAlign::right}})) return place;
    return 0;
}

std::vector<ResultRow> result_rows(const ScreenGrab& shot, std::uint32_t players) {
    std::vector<ResultRow> rows;
    const std::uint32_t first_place = first_place_shown(shot);
    if (first_place == 0) return rows;
    std::uint32_t next_place = first_place;
    for (std::uint32_t k = 0; k < 10; ++k) {
        const std::int32_t y = 240 + 25 * static_cast<std::int32_t>(k);
        const auto line = static_cast<std::uint32_t>(y) + 1;
        if (!line_drawn(shot, line, 180, 800)) break;
        ResultRow row;
        for (const std::uint32_t face : {16u, 13u})
            if (texts_shown(shot, {{std::to_string(next_place), face, 190, y, TextAlign::right}})) row.place = next_place;
        for (std::uint32_t p = 0; p < players; ++p)
            for (const std::uint32_t face : {15u, 12u})
                if (texts_shown(shot, {{player_name(p), face, 250, y}})) row.player = p;
        bool no_time = false;
        for (const std::uint32_t text : {1274u, 1275u})
            for (const std::uint32_t face : {15u, 12u}) no_time = no_time || texts_shown(shot, {{message(text), face, 495, y}});
        row.timed = !no_time && line_drawn(shot, line, 490, 590);
        row.gap = line_drawn(shot, line, 615, 730);
        rows.push_back(row);
        next_place = row.place + 1;
    }
    return rows;
}

// The page's rows in order of their places, every driver with a time ahead of every one
// without, the leader without a gap and each other timed row with its gap to him; `out` (a player
// without a time) on none of them unless below every timed row, with the no-time text. A
// `penalised` player's rally total is the hour a stage he was out of set it to (3,600,000) and
// the stages he drove since added to it, so he may stand with his time below the computer
// drivers who retired (3,600,010), whenever one of them is in his class.
::testing::AssertionResult ranked(const ScreenGrab& shot, std::uint32_t players, std::uint32_t out,
                                  std::optional<std::uint32_t> penalised = std::nullopt) {
    const std::vector<ResultRow> rows = result_rows(shot, players);
    if (rows.empty()) return ::testing::AssertionFailure() << "no rows from a place 1, 11 ... 81: " << line_runs(shot, 241);
    const std::uint32_t first_place = rows.front().place;
    bool untimed_seen = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ResultRow& row = rows[k];
        const auto failed = [&] { return ::testing::AssertionFailure() << "row " << k << " (place " << row.place << "): "; };
        if (row.place != first_place + k) return failed() << "not in place order: " << line_runs(shot, static_cast<std::uint32_t>(241 + 25 * k));
        const bool carries_hours = penalised && row.player == penalised;
        if (row.timed && untimed_seen && !carries_hours) return failed() << "a time below a driver without one";
        if (!row.timed) untimed_seen = true;
        if (row.timed && row.gap != (row.place != 1)) return failed() << (row.gap ? "a gap for the leader" : "no gap to the leader");
        if (row.player == out && row.timed && !carries_hours) return failed() << player_name(out) << " with a time";
    }
    return ::testing::AssertionSuccess();
}

// The two players' panel of the loop when player 1 was out: player 2's line first with his time,
// labelled as his ("Player 2": the label a line shows names its player, not a place), player 1's
// under it with the no-time text; player 1 placed 2nd (the Driver column is player 1's), player 2
// 1st.
::testing::AssertionResult player_two_ahead(const ScreenGrab& shot) {
    if (auto panel = duel_panel_shown(shot, 1, 1); !panel) return panel;
    return texts_shown(shot, {{"Player 2", 16, 253, 208},
                              {"Player 1", 16, 253, 231},
                              {message(1274), 14, 641, 231},
                              {message(1279), 15, 309, 299},
                              {message(1278), 15, 566, 299}});
}

// The players' results page of the loop when players 1 and 3 were out: player 2 first, without a
// gap, then the two without a time (the no-time text centred at x 440) and without a gap, in
// either order.
::testing::AssertionResult player_two_first(const ScreenGrab& shot) {
    if (auto heading = section_heading_shown(shot, 1, 1154); !heading) return heading;
    ::testing::AssertionResult rows = ::testing::AssertionFailure();
    for (const std::vector<std::uint32_t>& order : {std::vector<std::uint32_t>{1, 0, 2}, std::vector<std::uint32_t>{1, 2, 0}})
        if (!rows) rows = rows_shown(shot, 85, 156, order);
    if (!rows) return rows;
    for (std::uint32_t k = 0; k < 3; ++k) {
        const auto y = static_cast<std::int32_t>(254 + 23 * k);
        if (line_drawn(shot, static_cast<std::uint32_t>(y + 5), 499, 590)) return ::testing::AssertionFailure() << "row " << k << " with a gap";
        if (k > 0)
            if (auto no_time = texts_shown(shot, {{message(1274), 14, 440, y, TextAlign::centre}}); !no_time) return no_time;
    }
    return ::testing::AssertionSuccess();
}

// Any two players' panel of the sprint, or the players' results page, with all `players` in it.
::testing::AssertionResult every_player_shown(const ScreenGrab& shot, std::uint32_t players) {
    if (players == 2) return duel_panel_shown(shot, 0) ? duel_panel_shown(shot, 0) : duel_panel_shown(shot, 1);
    std::vector<std::uint32_t> order{0, 1, 2};
    do {
        if (players_rows_shown(shot, order)) return ::testing::AssertionSuccess();
    } while (std::next_permutation(order.begin(), order.end()));
    return players_rows_shown(shot, {0, 1, 2});
}

struct InTurn {
    std::uint32_t players;
    std::uint32_t single_rally_item;  // the players screen's item of the single rally
    std::uint32_t championship_item;  // and of the championship
};
const InTurn in_turn[] = {{2, 2, 3}, {3, 3, 4}};

void PrintTo(const InTurn& arranged, std::ostream* out) { *out << "Of" << arranged.players; }

class InTurnWalk : public ::testing::TestWithParam<InTurn> {};

// The single rally: its first round on the loop, player 1 out, player 2 steered round to the
// finish, a third player's race left; the round's results put player 2 first and the others
// after him without a time; its next round on the sprint, every player's race runs past ten
// seconds and to the finish, and the results show them all.
TEST_P(InTurnWalk, ASingleRallysLoopWithPlayerOneOutRanksHimLastAndEveryPlayersNextRaceRuns) {
    const InTurn arranged = GetParam();
    START_WALK_WITH(run, steered_clock);
    WALK(into_the_sprint_of_players(run, arranged.single_rally_item, arranged.players, false));
    WALK(walk.wait(loaded));
    std::string cause;
    std::size_t ended_at = 0;
    WALK(first_player_out(run, cause, ended_at));
    const std::string results = arranged.players == 2 ? "menu::single_rally_two_results_loop: takes keys"
                                                      : "menu::single_rally_three_four_results_loop: takes keys";
    WALK(others_race(run, ended_at, arranged.players, results));
    if (arranged.players == 2) {
        SHOT_SHOWS(first_round, player_two_ahead);
    } else {
        SHOT_SHOWS(first_round, player_two_first);
    }
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(run.move_to_stage_two());
    WALK(walk.press("Return", sprint_chosen));
    std::vector<std::uint32_t> raced;
    WALK(each_runs_to_the_finish(run, results, raced));
    std::vector<std::uint32_t> every(arranged.players);
    for (std::uint32_t p = 0; p < arranged.players; ++p) every[p] = p;
    EXPECT_EQ(raced, every);
    SHOT_SHOWS(second_round, [&](const ScreenGrab& g) { return every_player_shown(g, arranged.players); });
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    std::fprintf(stderr, "player 1's race on the loop: %s, after %zu put-backs\n", cause.c_str(),
                 count_of(run.log(), "drive::put_back: car 0 put back on the course"));
}

// The championship: its first stage (the loop), player 1 out, player 2 steered round to the
// finish, a third player's race left; the stage's class and overall results rank every driver
// with a time ahead of player 1 (his row the field's last, without a time). The next stage (the
// sprint) runs player 2's race alone (the others are out of the rally until its service); after
// the service its third stage (the loose straight) runs every player's, player 1's again, each past
// ten seconds and to the finish, and the rally's results so far rank every driver with a time
// ahead of any without.
TEST_P(InTurnWalk, AChampionshipsLoopWithPlayerOneOutRanksHimLastAndEveryPlayersNextRaceRuns) {
    const InTurn arranged = GetParam();
    START_WALK_WITH(run, steered_clock);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::championship_new_simulation_loop"));
    for (std::uint32_t k = 1; k < arranged.championship_item; ++k) WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(players_cars_after_the_first(walk, arranged.players));
    WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
    WALK(run.on_to_next_stage());
    WALK(walk.press("Return", loaded));
    std::string cause;
    std::size_t ended_at = 0;
    WALK(first_player_out(run, cause, ended_at));
    WALK(others_race(run, ended_at, arranged.players, "menu::class_stage_results_loop: takes keys"));
    const std::uint32_t players = arranged.players;
    SHOT_SHOWS(class_results, [&](const ScreenGrab& g) { return ranked(g, players, 0); });
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    SHOT_SHOWS(overall_results, [&](const ScreenGrab& g) { return ranked(g, players, 0); });
    // The field's rows page by page (Right on the page item: ten places on, after 81-90 back to
    // 1-10) until player 1's: his row below every driver with a time, without one.
    WALK(walk.move("Down"));
    std::optional<ScreenGrab> page = overall_results;
    for (int k = 0; k < 9 && std::ranges::none_of(result_rows(*page, players), [](const ResultRow& row) { return row.player == 0u; });
         ++k) {
        const std::uint32_t first = first_place_shown(*page), next = first < 81 ? first + 10 : 1;
        WALK(walk.move("Right"));
        SHOT_SHOWS(turned, [&](const ScreenGrab& g) { return ::testing::AssertionResult(first_place_shown(g) == next); });
        page = turned;
    }
    EXPECT_TRUE(std::ranges::any_of(result_rows(*page, players), [](const ResultRow& row) { return row.player == 0u; }))
        << "no page of the field with player 1's row";
    EXPECT_TRUE(ranked(*page, players, 0));
    WALK(walk.move("Up"));
    // The second stage: every player still in the stage races it.
    WALK(run.past_best_times_to("menu::championship_races_review_loop"));
    WALK(run.on_to_next_stage());
    WALK(walk.press("Return", "race::launch: player"));
    std::vector<std::uint32_t> raced;
    WALK(each_runs_to_the_finish(run, "menu::class_stage_results_loop: takes keys", raced));
    std::fprintf(stderr, "the second stage raced by %zu players\n", raced.size());
    WALK(pages_to(run, "menu::championship_service_review_loop"));
    // The service: each player's service area, its first item on.
    WALK(walk.press("Return", "menu::service_area::service_area_loop: takes keys"));
    for (std::uint32_t p = 0;; ++p) {
        ASSERT_LT(p, players) << "more service areas than players";
        WALK(walk.press("Return", ": takes keys"));
        const std::string screen = run.screen_taking_keys();
        if (screen == "menu::rally_stages_loop") break;
        ASSERT_EQ(screen, "menu::service_area::service_area_loop");
    }
    // The third stage: every player races it.
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    raced.clear();
    WALK(walk.press("Return", "race::launch: player"));
    WALK(each_runs_to_the_finish(run, "menu::class_stage_results_loop: takes keys", raced));
    std::vector<std::uint32_t> every(players);
    for (std::uint32_t p = 0; p < players; ++p) every[p] = p;
    EXPECT_EQ(raced, every);
    // Player 1 was out of the first two stages: his total carries their hour.
    WALK(pages_to(run, "menu::class_rally_results_loop"));
    SHOT_SHOWS(rally_results, [&](const ScreenGrab& g) { return ranked(g, players, 0, 0); });
    WALK(walk.press("Return", "menu::overall_rally_results_loop: takes keys"));
    SHOT_SHOWS(overall_rally_results, [&](const ScreenGrab& g) { return ranked(g, players, 0, 0); });
    WALK(pages_to(run, "menu::championship_races_review_loop"));
    WALK(run.leave_championship());
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    std::fprintf(stderr, "player 1's race on the loop: %s, after %zu put-backs\n", cause.c_str(),
                 count_of(run.log(), "drive::put_back: car 0 put back on the course"));
}

INSTANTIATE_TEST_SUITE_P(Players, InTurnWalk, ::testing::ValuesIn(in_turn),
                         [](const ::testing::TestParamInfo<InTurn>& info) { return ::testing::PrintToString(info.param); });

}  // namespace in_turn_walk_test
}  // namespace zelk::test
