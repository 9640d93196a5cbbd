// Each mode of the start-rally page played as a player plays it, from the main menu of the folder
// as its writer leaves it to the mode's own end screen and back to the main menu, one program a
// mode: the races driven with the accelerator held, the loops steered round from look to look at
// the paused car. The single rally's loop raced to its result and review; the championship's
// first stage raced to its finish, its later stages left, rally after rally, to its closing
// review; the season stays locked; the arcade's first level, its loop raced to its results and
// its second stage given up, to the level lost and its retry review; the time trial's loop raced
// from its service area to its result and review. The game logs no refusal on the way and ends
// with 0 when the player quits.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "championship_rallies.hpp"
#include "loop_steering.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace every_mode_walk_test {

constexpr std::string_view start_rally = "menu::start_rally_loop";
constexpr std::string_view loaded = "race::load_stage: loaded";

DrivingKeys first_players_keys(WalkedGame& run) { return driving_keys(run.folder.path(), 0); }

// A race on the loop, loaded: once it records past its go, steered round to the finish until the
// log line `until`.
WalkStep loop_steered_to(WalkedGame& run, std::string_view until) {
    if (WalkStep go = run.walk->wait("replay check: recording, clock 1000:"); !go) return go;
    return steer_round_the_loop_until(run, first_players_keys(run), until);
}

// From a result page, Return on to the screen that follows: `first` when the page shows it (a
// time among the stage's ten best shows them), then `then`.
WalkStep on_past_if_shown(WalkedGame& run, std::string_view first, std::string_view then) {
    if (WalkStep next = run.walk->press("Return", ": takes keys"); !next) return next;
    const std::string screen = run.screen_taking_keys();
    if (screen == first) return run.walk->press("Return", fmt::format("{}: takes keys", then));
    if (screen == then) return {};
    return {fmt::format("neither {} nor {} came, but {}", first, then, screen)};
}

// The single rally: one player, the car as it comes, the loop (stage 1-1) raced to its result,
// the review, and its leave question's "yes" back at the start-rally page.
WalkStep single_rally(WalkedGame& run) {
    if (WalkStep rally = run.into_a_single_rally(); !rally) return rally;
    if (WalkStep raced = loop_steered_to(run, "menu::stage_result_loop: takes keys"); !raced) return raced;
    if (WalkStep review = run.walk->press("Return", "menu::single_rally_review_loop: takes keys"); !review) return review;
    return run.leave_event_from_review();
}

// The championship's first stage, from its welcome screen: the loop raced to its finish, its class
// and overall results.
WalkStep first_stage_raced(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep next = run.on_to_next_stage(); !next) return next;
    if (WalkStep race = walk.press("Return", loaded); !race) return race;
    if (WalkStep raced = loop_steered_to(run, "menu::class_stage_results_loop: takes keys"); !raced) return raced;
    return walk.press("Return", "menu::overall_stage_results_loop: takes keys");
}

// The championship: one player, the car as it comes; the first rally's first stage raced to its
// finish, its later stages left as the whole-championship walk leaves them, and so every later
// rally, to the standings' finishes, the best scores and the closing review, which goes back to
// the championship's players page.
WalkStep championship(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep welcome = run.into_a_championship(); !welcome) return welcome;
    for (int rally = 1; rally <= 6; ++rally) {
        if (WalkStep standings = rally_to_its_standings(run, rally == 1 ? first_stage_raced : nullptr); !standings)
            return {fmt::format("rally {}: {}", rally, standings.why)};
        if (rally == 6) break;
        if (WalkStep finish = finish_to(run, "championship_standings_review_loop", "the section winner's finish: nobody to show");
            !finish)
            return finish;
        if (WalkStep welcome = walk.press("Return", "menu::welcome_loop: takes keys"); !welcome) return welcome;
    }
    // The last standings go on to the best scores when the player's total enters them (the
    // folder's best scores are better than a total without a rally's time), then the closing
    // review.
    if (WalkStep next = walk.press("Return", ": takes keys"); !next) return next;
    if (run.screen_taking_keys() == "menu::best_class_scores_loop")
        for (std::string_view loop : {"best_overall_scores_loop", "championship_end_review_loop"})
            if (WalkStep shown = walk.press("Return", fmt::format("menu::{}: takes keys", loop)); !shown) return shown;
    if (run.screen_taking_keys() != "menu::championship_end_review_loop")
        return {"no closing review after the last standings: " + run.screen_taking_keys()};
    if (WalkStep players = walk.press("Return", "menu::championship_new_simulation_loop: takes keys"); !players) return players;
    return walk.back(start_rally);
}

// The season (the start-rally page's third item): it says it is locked, and Return there opens
// nothing.
WalkStep season(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep rally = walk.open(start_rally); !rally) return rally;
    for (int k = 0; k < 2; ++k)
        if (WalkStep moved = walk.move("Right"); !moved) return moved;
    const auto locked = [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        const std::optional<std::string> words = screen_words(*run.game, g, run.folder.path());
        if (words && words->find("This level is locked") != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no \"This level is locked\" in " << words.value_or("(no reader)");
    };
    std::string why;
    const std::optional<ScreenGrab> shot = run.shot([&](const ScreenGrab& g) { return static_cast<bool>(locked(g)); }, &why);
    if (!shot) return {"the season's page: " + why};
    if (auto shown = locked(*shot); !shown) return {"the season's page: " + std::string(shown.message())};
    const std::size_t from = walk.place();
    if (WalkStep taken = walk.move("Return"); !taken) return taken;
    if (run.log().find("menu::new_simulation_loop", from) != std::string::npos) return {"the locked season opened"};
    return {};
}

// The arcade's first level: its car with the automatic box, the loop (its first stage) raced to
// its results (and its best times when the time is among them), the review on to the second stage, raced with the accelerator held
// past ten seconds and given up through the quit question: the level lost, its end results, and
// the retry review, whose leave question's "yes" goes back to the main menu.
WalkStep arcade(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep first = arcade_to_its_first_stage(run); !first) return first;
    if (WalkStep race = walk.press("Return", "menu::arcade_flow: level 0, stage 1: course 21"); !race) return race;
    if (WalkStep load = walk.wait(loaded); !load) return load;
    if (WalkStep raced = loop_steered_to(run, "menu::arcade_results_loop: takes keys"); !raced) return raced;
    if (WalkStep review = on_past_if_shown(run, "menu::arcade_best_times_loop", "menu::arcade_review_options_loop");
        !review)
        return review;
    if (WalkStep next = walk.press("Return", "menu::arcade_next_stage_loop: takes keys"); !next) return next;
    if (WalkStep race = walk.press("Return", loaded); !race) return race;
    if (WalkStep go = walk.wait("replay check: recording, clock 1:"); !go) return go;
    if (WalkStep held = walk.hold("Up"); !held) return held;
    if (WalkStep ten = walk.wait("replay check: recording, clock 1000:"); !ten) return ten;
    if (WalkStep let_go = walk.release("Up"); !let_go) return let_go;
    if (WalkStep lost = walk.ask_and_answer("Escape", "y", "menu::arcade_level_end_results_loop: takes keys"); !lost) return lost;
    if (WalkStep retry = walk.press("Return", "menu::arcade_retry_review_loop: takes keys"); !retry) return retry;
    if (WalkStep asked = walk.press("Escape", "menu::leave_question_loop: takes keys"); !asked) return asked;
    if (WalkStep yes = walk.move("Left"); !yes) return yes;
    return walk.press("Return", fmt::format("{}: takes keys", main_menu));
}

// The time trial: one player, the car as it comes, its first stage (the loop) from the service
// area raced to its result, the stage's best times when the time is among them, the review, and
// its leave question's "yes" back at the start-rally page.
WalkStep time_trial(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep area = run.to_service_area(); !area) return area;
    if (WalkStep race = walk.press("Return", loaded); !race) return race;
    if (WalkStep raced = loop_steered_to(run, "menu::stage_result_loop: takes keys"); !raced) return raced;
    if (WalkStep review = on_past_if_shown(run, "menu::time_trial_best_times_loop", "menu::single_rally_review_loop");
        !review)
        return review;
    return run.leave_event_from_review();
}

struct Mode {
    const char* name;
    WalkStep (*play)(WalkedGame&);
};
const Mode modes[] = {{"SingleRally", single_rally},
                      {"Championship", championship},
                      {"Season", season},
                      {"Arcade", arcade},
                      {"TimeTrial", time_trial}};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class EveryModeWalk : public ::testing::TestWithParam<Mode> {};

TEST_P(EveryModeWalk, IsPlayedFromTheMainMenuToItsEndScreenAndBackAndTheGameEndsWithoutARefusal) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(GetParam().play(run));
    // Back at the main menu (the arcade's leave question goes there itself), and out of the game.
    if (run.log().rfind(fmt::format("{}: takes keys", main_menu)) < run.log().rfind(fmt::format("{}: takes keys", start_rally)))
        WALK(walk.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(count_of(run.log(), "refused"), 0u) << run.log();
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryModeWalk, ::testing::ValuesIn(modes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace every_mode_walk_test
}  // namespace zelk::test
