// A championship of one player as a player starts it from the main menu's start-rally page in the
// demo folder: the player count, the car screen, the event's welcome (a key ends it), its rally's
// stages and its next stage's screens (its stage line and card checked on the game's own
// screenshot), and the first stage's race, whose quit question Escape asks
// and "y" answers; the stage's class and overall results, each under the section heading, then find
// the player by the class of the chosen car (the class results' lines, checked on the game's own
// screenshot, hold the player and the class's computer drivers), and the leave question asked on
// the stage's review and answered yes ends the championship at the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "championship_rallies.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace championship_walk_test {

// The next stage's screen: the section heading over the first stage, and the stage's card.
::testing::AssertionResult next_stage_shown(const ScreenGrab& shot) {
    if (auto card = stage_card_texts_shown(shot); !card) return card;
    return section_heading_shown(shot, 1);
}

// The stage's class results: the section heading over the rows of the player (the demo language's
// first player name, text 396) among the computer drivers of the chosen car's class.
::testing::AssertionResult class_stage_results_shown(const ScreenGrab& shot) {
    // The player (the demo language's first player name, text 396) among the computer drivers of
    // the chosen car's class.
    if (auto rows = class_results_shown(shot, "Adelaide", 9); !rows) return rows;
    return section_heading_shown(shot, 1);
}

// The stage's overall results: the section heading over the column heads.
::testing::AssertionResult overall_stage_results_shown(const ScreenGrab& shot) {
    if (auto heads = results_heads_shown(shot); !heads) return heads;
    return section_heading_shown(shot, 1);
}

TEST(ChampionshipWalk, AChampionshipOfOnePlayerRacesItsFirstStageToItsResultsAndIsLeftForTheMainMenu) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(run.on_to_next_stage());
    SHOT_SHOWS(next_stage, next_stage_shown);
    WALK(run.race_next_stage_to_its_class_results());
    SHOT_SHOWS(class_results, class_stage_results_shown);
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    SHOT_SHOWS(overall_results, overall_stage_results_shown);
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}


// The first place a stage results page shows on its first row (y 240, ending at x 190 in
// typeface 16, or 13 when it is the player's), among the pages' first places 1, 11, ... 171; 0
// when none is.
std::uint32_t page_start_shown(const ScreenGrab& shot) {
    for (std::uint32_t place = 1; place <= 171; place += 10)
        for (const std::uint32_t face : {16u, 13u})
            if (texts_shown(shot, {{std::to_string(place), face, 190, 240, TextAlign::right}})) return place;
    return 0;
}

// The first stage's class results, which open at the player's page, paged with the page item
// (Down): Right turns ten places on, and from the class's last page back to the first; Left turns
// back, from the first page to the last. The class of the chosen car holds more than twenty
// drivers (fifty in the demo folder), so the first page turns on to 11 and the last is past it. The page item turned no
// page once at the first: the class page's row count was never set in a championship, and the
// turn's limit stood at the first page.
TEST(ChampionshipWalk, TheFirstStagesClassResultsTurnTenPlacesOnAndBackWithThePageItem) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(run.race_stage_to_its_class_results());
    SHOT_SHOWS(opened, [](const ScreenGrab& g) { return ::testing::AssertionResult(page_start_shown(g) != 0); });
    WALK(walk.move("Down"));
    // `key` turns the page from `from`; the shot is taken again until it shows a page that key
    // may turn to (`to`, or with `or_first` also the first page).
    std::uint32_t shown = page_start_shown(*opened);
    const auto turn = [&](const std::string& key, std::uint32_t to, bool or_first) -> WalkStep {
        const std::uint32_t from = shown;
        if (WalkStep moved = walk.move(key); !moved) return moved;
        std::string why;
        const auto turned = [&](const ScreenGrab& g) {
            const std::uint32_t start = page_start_shown(g);
            return start != from && (start == to || (or_first && start == 1));
        };
        const std::optional<ScreenGrab> shot = run.shot(turned, &why);
        if (!shot || !turned(*shot))
            return {fmt::format("{} from {} showed {}, not {}{} {}", key, from, shot ? page_start_shown(*shot) : 0, to,
                                or_first ? " or 1" : "", why)};
        shown = page_start_shown(*shot);
        return {};
    };
    // Right on to the first page, then page after page back to it: the last page is the one
    // before it.
    for (int k = 0; k < 20 && shown != 1; ++k) WALK(turn("Right", shown + 10, true));
    ASSERT_EQ(shown, 1u);
    WALK(turn("Right", 11, false));
    std::uint32_t last = 11;
    for (int k = 0; k < 20 && shown != 1; ++k) {
        last = shown;
        WALK(turn("Right", shown + 10, true));
    }
    ASSERT_EQ(shown, 1u);
    EXPECT_GE(last, 21u) << "more than twenty drivers fill three pages or more";
    WALK(turn("Left", last, false));
    WALK(turn("Left", last - 10, false));
    WALK(walk.move("Up"));
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The load-championship page with the folder's saved game "Gravel rally" (slot 3, an ordinary
// championship at the rally of the first section) under the cursor: its details' heading names the
// event's kind before the section's title, in typeface 18 at (143, 353). The page's shots are read
// too, and a numbered text on them fails the walk.
::testing::AssertionResult saved_championship_detailed(const ScreenGrab& shot) {
    return texts_shown(shot, {{"Championship - Alpine", 18, 143, 353, TextAlign::left, 0, true}});
}

TEST(ChampionshipWalk, TheLoadChampionshipPageHeadsTheLitSavedGameWithItsEventAndSection) {
    START_WALK(run);
    WALK(walk.move("Right"));
    WALK(walk.open("menu::load_championship_loop"));
    // From the page turner (item 11) on to the back item, then round to the first column: slot 3
    // is item 4.
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    SHOT_SHOWS(details, saved_championship_detailed);
    WALK(walk.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// A new championship's welcome in each of its players page's arrangements (one player, two side
// by side, two, three and four in turn), each player's car as it comes: the page shows its
// picture, the rally that comes and its first stage as a reader reads them (tesseract), and its
// leave question answered yes ends at the main menu.
TEST(ChampionshipWalk, ANewChampionshipsWelcomeShowsItsFirstRallyAndTheStageItGoesOnToInEveryArrangement) {
    struct Arrangement {
        int item, players;
    };
    constexpr Arrangement arrangements[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}};
    START_WALK(run);
    for (const Arrangement& arranged : arrangements) {
        SCOPED_TRACE(fmt::format("item {}, {} players", arranged.item, arranged.players));
        // Each from a new start, whose pages open on their first items.
        if (arranged.item > 1) WALK(run.start());
        MenuWalk& walk = *run.walk;
        WALK(walk.open("menu::start_rally_loop"));
        WALK(walk.move("Right"));
        WALK(walk.open("menu::championship_new_simulation_loop"));
        for (int k = 1; k < arranged.item; ++k) WALK(walk.move("Right"));
        for (int k = 0; k < arranged.players; ++k) WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
        WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
        const auto welcomed = [&](const ScreenGrab& g) { return first_rally_welcomed(*run.game, g, run.folder.path()); };
        SHOT_SHOWS(welcome, welcomed);
        WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
        WALK(walk.move("Left"));
        WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
        WALK(run.quit());
        EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    }
}

// The demo player's rows in the best scores of var\hst.dat (its image after the 16-byte head:
// five groups of ten 60-byte rows, the name from byte 24, the score at 56): group and place.
struct ScoreRow {
    std::size_t group = 0, place = 0;
    std::int32_t score = 0;
};
std::vector<ScoreRow> player_score_rows(const std::filesystem::path& folder) {
    const std::string file = file_text(folder / "var/hst.dat");
    const BestImagePlace scores = best_image_place(0);
    std::vector<ScoreRow> rows;
    if (file.size() < scores.at + scores.size) return rows;
    for (std::size_t k = 0; k < scores.size / scores.record; ++k) {
        const char* row = file.data() + scores.at + k * scores.record;
        if (std::string(row + 24, strnlen(row + 24, 32)) != demo_player_names[0]) continue;
        ScoreRow read{k / 10, k % 10, 0};
        std::memcpy(&read.score, row + 56, 4);
        rows.push_back(read);
    }
    return rows;
}

// The best class scores of the chosen car's class (group 1): the player's new entry lit (the name
// in typeface 12 from x 240 on one of the ten lines from y 240, 25 apart).
::testing::AssertionResult player_score_lit(const ScreenGrab& shot) {
    for (std::int32_t row = 0; row < 10; ++row)
        if (texts_shown(shot, {{std::string(demo_player_names[0]), 12, 240, 240 + 25 * row}}))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no lit \"" << demo_player_names[0] << "\" at x 240: " << line_runs(shot, 241);
}

// A whole championship of one player from the menus, every rally's first stage left through the
// race's quit question: rally after rally each screen is taken with Return. The player, with no
// time on any stage, ranks behind every computer driver with one, so he is never the section
// winner nor the championship's leader: no finish of his is driven, before the standings' review
// nor after the last rally. The best scores of the player's class then show the player's total
// entered, lit, and the championship's closing review takes keys. The player's folder holds no best scores yet (its
// best-times file's scores cleared), so the total enters them; they are in var\hst.dat once the
// game has ended, and a second run keeps them.
TEST(ChampionshipWalk, AWholeChampionshipGoesRallyAfterRallyThroughItsFinishesToItsBestClassScoresAndItsEnd) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    {
        const BestImagePlace scores = best_image_place(0);
        std::fstream file(run.folder.path() / "var/hst.dat", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(scores.at));
        file.write(std::string(scores.size, '\0').data(), static_cast<std::streamsize>(scores.size));
        ASSERT_TRUE(file.good());
    }
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(run.into_a_championship());
    for (int rally = 1; rally <= 5; ++rally) {
        SCOPED_TRACE(fmt::format("rally {}", rally));
        WALK(rally_to_its_standings(run));
        WALK(finish_to(run, "championship_standings_review_loop", "the section winner's finish: nobody to show"));
        WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
    }
    WALK(rally_to_its_standings(run));
    WALK(finish_to(run, "best_class_scores_loop", "the leader's finish (the section winner's): nobody to show"));
    SHOT_SHOWS(class_scores, player_score_lit);
    // The closing steps: the overall best scores, then the closing review.
    WALK(walk.press("Return", "menu::best_overall_scores_loop: takes keys"));
    WALK(walk.press("Return", "menu::championship_end_review_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // The review goes back to the championship's page, and the player out of the game.
    WALK(walk.press("Return", "menu::championship_new_simulation_loop: takes keys"));
    WALK(walk.back("menu::start_rally_loop"));
    WALK(walk.back(main_menu));
    WALK(run.quit());
    // The player's total in the best scores of the class (group 1).
    const std::vector<ScoreRow> entered = player_score_rows(run.folder.path());
    EXPECT_TRUE(std::ranges::any_of(entered, [](const ScoreRow& row) { return row.group == 1; }))
        << entered.size() << " rows of the player's in var/hst.dat";
    // A second run reads them and keeps them as they are.
    WALK(run.start());
    WALK(run.quit());
    const std::vector<ScoreRow> kept = player_score_rows(run.folder.path());
    ASSERT_EQ(kept.size(), entered.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k].group, entered[k].group);
        EXPECT_EQ(kept[k].place, entered[k].place);
        EXPECT_EQ(kept[k].score, entered[k].score);
    }
}

}  // namespace championship_walk_test
}  // namespace zelk::test
