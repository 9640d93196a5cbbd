// The results of a race of two, three or four players on one screen read the race's own figures:
// every player's accelerator held (the folder's keys, the automatic box) from the go of the sprint
// to the rally's results page. The two players' panel shows each player's top speed (not 0.0) and
// his time against the stage's target time (not 00:00.00). In a race of three or four players the
// last player sets off late, as the others reach the finish: the race runs on until he is over the
// line too, and the page shows every player's time and top speed in his row (a speed of ten or
// more, four characters and more, where a speed of 0.0 fills three), the late player's row last.
#include "walked_game.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelk::test {
namespace results_speeds_walk_test {

// From the command line into the sprint with `players` players, each driven to the finish with his
// own accelerator held, until `results_loop` takes keys; with `late`, the last player's accelerator
// goes down only at the recording's clock 2000, some ten seconds after the others'.
WalkStep race_all_to_the_results(WalkedGame& run, std::uint32_t players, std::string_view results_loop,
                                 bool late = false) {
    run.game = std::make_unique<PlayedGame>(
        run.display, run.folder.path(),
        std::vector<std::string>{"--players", std::to_string(players), "--stage", "1-2", "--gearbox", "automatic"},
        run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    if (WalkStep go = walk.wait("replay check: recording, clock 1000:"); !go) return go;
    // The accelerators go down together (one call), so that the cars cross the line together and
    // each has a time (a player without one has no top speed either).
    std::vector<std::string> down{"keydown"}, up{"keyup"};
    for (std::uint32_t p = 0; p < players; ++p) {
        down.push_back(player_keys(run.folder.path(), p)[accelerate_key]);
        up.push_back(down.back());
    }
    const std::vector<std::string> last{"keydown", down.back()};
    if (late) down.pop_back();
    if (!run.game->xdotool(down)) return WalkStep{"xdotool did not press the accelerators"};
    if (late) {
        if (WalkStep later = walk.wait("replay check: recording, clock 2000:"); !later) return later;
        if (!run.game->xdotool(last)) return WalkStep{"xdotool did not press the last player's accelerator"};
    }
    if (WalkStep shown = walk.wait(fmt::format("{}: takes keys", results_loop)); !shown) return shown;
    if (!run.game->xdotool(up)) return WalkStep{"xdotool did not release the accelerators"};
    return {};
}

// The panel's two columns (x 309 and 566): the top speed at y 345 and the time against the target
// at y 322, each drawn and neither the figure nothing wrote.
::testing::AssertionResult duel_figures_read(const ScreenGrab& shot) {
    for (const std::int32_t x : {309, 566}) {
        const auto from = static_cast<std::uint32_t>(x);
        if (!line_drawn(shot, 350, from, from + 60) || !line_drawn(shot, 327, from, from + 60))
            return ::testing::AssertionFailure() << "no speed or time in the column at x " << x << ": "
                                                 << line_runs(shot, 350) << " / " << line_runs(shot, 327);
        ExpectedText zero_speed{"0.0" + demo_message_shown(1395), 15, x, 345};
        ExpectedText zero_time{"00:00.00", 15, x, 322};
        if (texts_shown(shot, {zero_speed})) return ::testing::AssertionFailure() << "a top speed of 0.0 at x " << x;
        if (texts_shown(shot, {zero_time})) return ::testing::AssertionFailure() << "a time of 00:00.00 against the target at x " << x;
    }
    return ::testing::AssertionSuccess();
}

TEST(DuelResultsWalk, TheTwoPlayersPanelReadsEachPlayersTopSpeedAndHisTimeAgainstTheTarget) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.environment = {race_fixed_clock};
    WALK(race_all_to_the_results(run, 2, "menu::single_rally_two_results_loop"));
    SHOT_SHOWS(panel, duel_figures_read);
}

// Each row's time and speed cells (the page's base x 602: the speed's last character at base + 50,
// the one before at + 41, then + 32, then + 19, typeface 14): no row without a time (text 1274 at
// x 440, which has no top speed either), a digit at + 19, a fourth character from the end, in every
// row; and the last player's name (from x 156) in the last row.
::testing::AssertionResult row_speeds_read(const ScreenGrab& shot, std::uint32_t players) {
    for (std::uint32_t k = 0; k < players; ++k) {
        const std::int32_t y = 254 + 23 * static_cast<std::int32_t>(k);
        const auto runs = [&] { return line_runs(shot, static_cast<std::uint32_t>(y + 5)); };
        if (texts_shown(shot, {{demo_message_shown(1274), 14, 440, y}}))
            return ::testing::AssertionFailure() << "row " << k << " has no time: " << runs();
        const auto digit = [](std::size_t d) { return std::to_string(d); };
        if (!shown_one_of(shot, 10, digit, {"", 14, 602 + 19, y}))
            return ::testing::AssertionFailure() << "row " << k << "'s speed is under ten: " << runs();
    }
    ExpectedText last{std::string(demo_player_names[players - 1]), 15, 156, 254 + 23 * static_cast<std::int32_t>(players - 1)};
    last.preceded = true;
    if (!texts_shown(shot, {last}))
        return ::testing::AssertionFailure() << "the late player " << players << " is not in the last row";
    return ::testing::AssertionSuccess();
}

class PlayersResultsWalk : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PlayersResultsWalk, TheRaceWaitsForTheLatePlayerAndEachRowReadsItsPlayersTimeAndTopSpeed) {
    const std::uint32_t players = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.environment = {race_fixed_clock};
    WALK(race_all_to_the_results(run, players, "menu::single_rally_three_four_results_loop", true));
    SHOT_SHOWS(page, [players](const ScreenGrab& g) { return row_speeds_read(g, players); });
}

INSTANTIATE_TEST_SUITE_P(Players, PlayersResultsWalk, ::testing::Values(3u, 4u));

}  // namespace results_speeds_walk_test
}  // namespace zelk::test
