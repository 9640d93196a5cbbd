// Single rallies of two, three and four players in turn on the sprint (stage 1-2, the shortest course):
// each player races the stage with the keys the folder binds to them, and the rally's results
// pages show them all, in the order they finished.
#include "players_results.hpp"
#include "walked_game.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/stage_colours.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {
namespace rally_players_walk_test {

using namespace players_results;

// A player's race of the sprint: the player's accelerator held from the race's first check line
// on the clock `from` (1: through the count-down, the car goes at the go; a later one: the car
// waits at the start line that long), to the stage's result; or, `left`, the race left through its
// quit question ("y") once it records, which gives no result.
struct Turn {
    std::uint32_t player = 0;
    std::uint32_t from = 1;
    bool left = false;
    // Whether the turn's picture is looked at once the clock has passed ten seconds (and the
    // car goes): the race's scene and HUD drawn (race_scene_shown).
    bool looked = false;
};

// A race's picture as a player sees it: sky over the view's middle, road under the car, and the
// HUD's rev dial and time block painted from the HUD sheets (800 x 600, placed as drawn). A
// turn raced straight after another once drew none of them: only its car and map over black.
struct SceneArea {
    const char* what;
    std::uint32_t x0, y0, x1, y1;
    bool (*kind)(const std::array<int, 3>&);
    double least;
};
::testing::AssertionResult race_scene_shown(const ScreenGrab& shot) {
    const SceneArea areas[] = {
        {"the sky over the view's middle", 300, 130, 500, 200, sky_pixel, 0.5},
        {"the road under the car", 340, 520, 460, 560, road_pixel, 0.3},
        {"the rev dial", 40, 445, 155, 560, hud_face, 0.3},
        {"the time block", 15, 50, 95, 90, hud_face, 0.3},
    };
    const PictureRect at = picture_of(shot);
    for (const SceneArea& area : areas) {
        std::size_t of_kind = 0, looked = 0;
        for (std::uint32_t y = area.y0; y < area.y1; y += 2)
            for (std::uint32_t x = area.x0; x < area.x1; x += 2) {
                const std::uint32_t p = shot.at(at.x0 + x, at.y0 + y);
                ++looked;
                of_kind += area.kind(rgb_of(p)) ? 1 : 0;
            }
        if (static_cast<double>(of_kind) < area.least * static_cast<double>(looked))
            return ::testing::AssertionFailure() << area.what << ": " << of_kind << " of " << looked << " pixels";
    }
    return ::testing::AssertionSuccess();
}

// Each turn's race driven to its finish (or left): the next turn's race loads once the car is over
// the line, and after the last the rally's results page `results_loop` takes keys.
WalkStep race_the_turns(WalkedGame& run, const std::vector<Turn>& turns, std::string_view results_loop) {
    MenuWalk& walk = *run.walk;
    if (WalkStep loaded = walk.wait("race::load_stage: loaded"); !loaded) return loaded;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const bool last = k + 1 == turns.size();
        const std::string over = last ? fmt::format("{}: takes keys", results_loop) : std::string("race::load_stage: loaded");
        if (WalkStep go = walk.wait(fmt::format("replay check: recording, clock {}:", turns[k].from)); !go) return go;
        if (turns[k].left) {
            if (WalkStep left = walk.ask_and_answer("Escape", "y", over); !left) return left;
            continue;
        }
        const std::string accelerate = player_keys(run.folder.path(), turns[k].player)[accelerate_key];
        if (accelerate.empty()) return WalkStep{fmt::format("no X key for player {}'s accelerator", turns[k].player + 1)};
        if (WalkStep held = walk.hold(accelerate); !held) return held;
        if (turns[k].looked) {
            // The check lines come every 1000 steps of the clock: the first ten seconds past the go.
            const std::uint32_t later = (turns[k].from + 1999) / 1000 * 1000;
            if (WalkStep past = walk.wait(fmt::format("replay check: recording, clock {}:", later)); !past) return past;
            const auto scene_shown = [](const ScreenGrab& g) { return static_cast<bool>(race_scene_shown(g)); };
            if (!run.game->grab_until(scene_shown).present()) {
                const ScreenGrab last = run.game->grab();
                return WalkStep{fmt::format("player {}'s turn: {}", turns[k].player + 1,
                                            last.present() ? race_scene_shown(last).message() : "no grab")};
            }
        }
        if (WalkStep finished = walk.wait(over); !finished) return finished;
        if (WalkStep let_go = walk.release(accelerate); !let_go) return let_go;
    }
    return {};
}

// From a round's results page through the rally's review (its first item goes on) to the next
// round's stage screen, where the sprint stands chosen.
WalkStep on_to_the_next_round(MenuWalk& walk) {
    if (WalkStep review = walk.press("Return", "menu::single_rally_review_loop: takes keys"); !review) return review;
    if (WalkStep stage = walk.press("Return", "menu::select_stage_loop: takes keys"); !stage) return stage;
    return walk.press("Return", sprint_chosen);
}

// Two players in turn (the players screen's third item): player 1 waits at the start line until
// the clock's 1000th step while player 2 goes at the go, so player 2 finishes faster. The two
// players' panel puts player 2's line first, and leaving it goes on to the rally's review. Each
// turn's race shows its scene and HUD ten seconds in.
TEST(RallyWalk, TwoPlayersInTurnRaceTheSprintAndThePanelPutsTheFasterSecondPlayerFirst) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(into_the_sprint_of_players(run, 2, 2));
    WALK(race_the_turns(run, {{0, 1000, false, true}, {1, 1, false, true}}, "menu::single_rally_two_results_loop"));
    SHOT_SHOWS(panel, [](const ScreenGrab& g) { return duel_panel_shown(g, 1); });
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// Three players in turn (the fourth item): player 3 goes at the go, player 1 waits until step
// 1000 and player 2 until step 2000, each turn's race showing its scene and HUD; the players'
// results page lists them 3, 1, 2, the first without a gap. The first round shows no overall
// page; the second (player 1 drives, players 2 and 3 leave their races) goes from its results
// page on to the rally's overall page, a row for each player.
TEST(RallyWalk, ThreePlayersInTurnRaceTheSprintTheResultsListThemInFinishingOrderThenTheRallysOverallPage) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(into_the_sprint_of_players(run, 3, 3));
    const std::string_view results = "menu::single_rally_three_four_results_loop";
    WALK(race_the_turns(run, {{0, 1000, false, true}, {1, 2000, false, true}, {2, 1, false, true}}, results));
    SHOT_SHOWS(page, [](const ScreenGrab& g) { return players_rows_shown(g, {2, 0, 1}); });
    WALK(on_to_the_next_round(walk));
    EXPECT_EQ(run.log().find("menu::single_rally_overall_results_loop"), std::string::npos);
    WALK(race_the_turns(run, {{0, 1}, {1, 1, true}, {2, 1, true}}, results));
    WALK(walk.press("Return", "menu::single_rally_overall_results_loop: takes keys"));
    SHOT_SHOWS(overall, [](const ScreenGrab& g) { return overall_rows_shown(g, 3); });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// Four players in turn (the fifth item): player 4 goes at the go, then players 3, 1 and 2 wait at
// the start line longer and longer; the players' results page lists all four in that order, and
// like every walk's screenshot it reads as words.
TEST(RallyWalk, FourPlayersInTurnRaceTheSprintAndTheResultsListAllFourInFinishingOrder) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(into_the_sprint_of_players(run, 4, 4));
    WALK(race_the_turns(run, {{0, 2000}, {1, 3000}, {2, 1000}, {3, 1}}, "menu::single_rally_three_four_results_loop"));
    SHOT_SHOWS(page, [](const ScreenGrab& g) { return players_rows_shown(g, {3, 2, 0, 1}); });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace rally_players_walk_test
}  // namespace zelk::test
