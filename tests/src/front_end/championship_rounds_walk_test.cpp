// A championship's rounds as a player walks them from the main menu in the demo folder as its
// writer leaves it: each service of the first rally opens the service area, whose first item goes
// on to the next stage, and the rally's standings head their rallies' columns in words, give the
// first rally's figure on every row and turn the class page's pages with its page item; a
// championship saved at its first service goes on from that service and stage after a restart;
// "Leave" on the rally's stages page, answered yes, leaves the championship; and Escape on each
// players page of the start-rally page goes back to that page.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace championship_rounds_walk_test {

constexpr std::string_view service_area = "menu::service_area::service_area_loop: takes keys";
constexpr std::string_view service_review = "menu::championship_service_review_loop: takes keys";

// From the welcome screen, the rally's first stage raced and left through the race's quit
// question, its results and its races review taken with Return.
WalkStep first_stage_left(WalkedGame& run) {
    if (WalkStep results = run.race_stage_to_its_results(); !results) return results;
    return run.walk->press("Return", "menu::championship_races_review_loop: takes keys");
}

// A stage after the first, from its stage page, to `review`: raced and left through the race's
// quit question when the player takes part in it, else (a player who left the rally's race before
// the service) Return on to its results; then its stage and rally results, each taken with
// Return.
WalkStep stage_results_to(WalkedGame& run, std::string_view review, bool raced) {
    if (raced) {
        if (WalkStep results = run.race_next_stage_to_its_class_results(); !results) return results;
    } else if (WalkStep results = run.walk->press("Return", "menu::class_stage_results_loop: takes keys"); !results) {
        return results;
    }
    for (std::string_view loop : {"overall_stage_results_loop", "class_rally_results_loop", "overall_rally_results_loop"})
        if (WalkStep shown = run.walk->press("Return", fmt::format("menu::{}: takes keys", loop)); !shown) return shown;
    return run.walk->press("Return", review);
}

// The stage page of stage n of the rally: its card, and its section heading's stage line.
::testing::AssertionResult stage_page_of(const ScreenGrab& shot, std::uint32_t n) {
    if (auto card = stage_card_texts_shown(shot); !card) return card;
    return section_heading_shown(shot, n);
}

// The championship standings' heads over the six rallies' points columns (their pictures at y 140,
// from x 406, 54 apart), as a reader reads them (tesseract) one by one: the six rallies' titles in
// order (they were a row of dots).
::testing::AssertionResult rally_heads_read(const WalkedGame& run, const ScreenGrab& shot) {
    const auto title = [](std::uint32_t k) { return demo_message_shown(records::built_in_texts::first_rally_title + k); };
    // The reader keeps to the titles' own letters.
    std::string letters;
    for (std::uint32_t k = 0; k < records::built_in_texts::rallies; ++k) letters += title(k);
    const PictureRect at = picture_of(shot);
    for (std::uint32_t k = 0; k < records::built_in_texts::rallies; ++k) {
        const std::uint32_t x = at.x0 + 406 + 54 * k;
        const std::string head = read_words(*run.game, shot, {x - 4, at.y0 + 134, x + 56, at.y0 + 160}, 6, letters).value_or("(no reader)");
        if (head != title(k)) return ::testing::AssertionFailure() << "head " << k + 1 << " reads \"" << head << "\", not " << title(k);
    }
    return ::testing::AssertionSuccess();
}

// The standings' rows, each at y 240 + 25 r in the 13-pixel font's place of typeface 2 (the
// small font is found by its ink, as the folder's fonts draw it: a reader slips over its letters):
// the player's own row, once, with its place from x 115, his name from x 156, and 0 both under
// the first rally from x 410 and as his total from x 734 (he leaves each race he starts); a
// computer driver's name on each other row with his points of the first rally (0 to 20); on
// every row nothing under the five rallies not yet run (from x 455 to 725). The drivers without
// points stood blank: their rows were given the font's measuring typeface, which draws nothing.
// The class page showed no figure under the first rally: it drew the overall points, which are
// given only after it, in place of the class points.
// The first place a standings page shows on its first row (from x 115 at y 240), among the
// pages' first places 1, 11, ... 171; 0 when none is. The longest first: the car's picture right
// of the place leaves no ring to look for there, so "1" would be found in "11".
std::uint32_t standings_page_start(const ScreenGrab& shot) {
    for (int place = 171; place >= 1; place -= 10)
        if (texts_shown(shot, {{std::to_string(place), 2, 115, 240, TextAlign::left, 0, true}}))
            return static_cast<std::uint32_t>(place);
    return 0;
}

// `with_player`: the page is the player's (else a page of computer drivers alone).
::testing::AssertionResult standings_rows_shown(const ScreenGrab& shot, bool with_player = true) {
    const std::string player(demo_player_names[0]);
    const auto figure = [](std::size_t k) { return std::to_string(k); };
    std::uint32_t players = 0;
    for (std::uint32_t r = 0; r < 10; ++r) {
        const std::int32_t y = 240 + 25 * static_cast<std::int32_t>(r);
        const auto failed = [&](::testing::AssertionResult result) { return result << " (row " << r << ")"; };
        for (std::int32_t line = y; line < y + 13; ++line)
            if (line_drawn(shot, static_cast<std::uint32_t>(line), 455, 725))
                return failed(::testing::AssertionFailure() << "a figure under a rally not yet run: " << line_runs(shot, line));
        if (!texts_shown(shot, {{player, 2, 156, y, TextAlign::left, 0, false, true}})) {
            if (auto named = driver_name_shown(shot, {"", 2, 156, y, TextAlign::left, 0, false, true}); !named) return failed(named);
            if (!shown_one_of(shot, 21, figure, {"", 2, 410, y}))
                return failed(::testing::AssertionFailure() << "no points under the first rally: " << line_runs(shot, y + 6));
            continue;
        }
        if (auto run = texts_shown(shot, {{"0", 2, 410, y}}); !run) return failed(run << " (the first rally's)");
        if (auto total = texts_shown(shot, {{"0", 2, 734, y}}); !total) return failed(total);
        bool placed = false;
        for (std::uint32_t place = 1; place <= 200 && !placed; ++place)
            placed = texts_shown(shot, {{std::to_string(place), 2, 115, y, TextAlign::left, 0, true}});
        if (!placed) return failed(::testing::AssertionFailure() << "no place at x 115 on the player's row");
        ++players;
    }
    if (players != (with_player ? 1u : 0u)) return ::testing::AssertionFailure() << players << " rows of the player's";
    return ::testing::AssertionSuccess();
}

TEST(ChampionshipServiceWalk, EachServiceOfTheFirstRallyOpensTheServiceAreaWhoseFirstItemGoesOnToTheNextStage) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(first_stage_left(run));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    for (std::uint32_t service = 1; service <= 3; ++service) {
        SCOPED_TRACE(fmt::format("service {}", service));
        // The stage before the service's pair (3, 5), its review the races review.
        if (service > 1) {
            WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
            const std::uint32_t stage = 2 * service - 1;
            SHOT_SHOWS(stage_page, [stage](const ScreenGrab& g) { return stage_page_of(g, stage); });
            WALK(stage_results_to(run, "menu::championship_races_review_loop: takes keys", true));
            WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
        }
        // The pair's second stage (2, 4, 6), whose review is the service review; its first item
        // (back) goes on to the service area of player 1.
        WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
        WALK(stage_results_to(run, service_review, false));
        WALK(walk.press("Return", "menu::standings_steps::service_round: player 1 to the service area"));
        WALK(walk.wait(service_area));
        // The service area as the time trial's shows it, under its title.
        const auto serviced = [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            const std::optional<std::string> words = screen_words(*run.game, g, run.folder.path());
            if (words && words->find("Player 1 service") != std::string::npos) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "no \"Player 1 service\" in " << words.value_or("(no reader)");
        };
        SHOT_SHOWS(area, serviced);
        // Its first item carries the repairs out and goes on: to the next stage's stages page,
        // or after the rally's last stage to the championship standings.
        WALK(walk.press("Return", "menu::standings_steps::service_round: the repairs of player 1"));
        WALK(walk.wait(service == 3 ? "menu::class_championship_standings_loop: takes keys" : "menu::rally_stages_loop: takes keys"));
    }
    // The class standings, then the overall standings: the heads over the rallies' columns read
    // as the rallies' words, and the rows as the drivers' and the player's.
    SHOT_SHOWS(class_standings, [&](const ScreenGrab& g) { return rally_heads_read(run, g); });
    EXPECT_TRUE(standings_rows_shown(*class_standings));
    // The class page's page item (Down) turns ten places on through the class's places, from the
    // player's page on, from the class's last page back to the first and from the first to 11
    // (the class holds more than ten drivers): the turns once stood at the first page.
    {
        std::uint32_t from = standings_page_start(*class_standings);
        ASSERT_NE(from, 0u) << line_runs(*class_standings, 241);
        WALK(walk.move("Down"));
        for (int k = 0; k < 20; ++k) {
            SCOPED_TRACE(fmt::format("Right from page {}", from));
            const bool last_turn = from == 1;
            WALK(walk.move("Right"));
            const auto turned = [from, last_turn](const ScreenGrab& g) {
                const std::uint32_t start = standings_page_start(g);
                return ::testing::AssertionResult(start == from + 10 || (start == 1 && !last_turn)) << "page " << start;
            };
            SHOT_SHOWS(turned_page, turned);
            EXPECT_TRUE(standings_rows_shown(*turned_page, false));
            from = standings_page_start(*turned_page);
            if (last_turn) break;
        }
        EXPECT_EQ(from, 11u);
        WALK(walk.move("Up"));
    }
    WALK(walk.press("Return", "menu::championship_standings_loop: takes keys"));
    SHOT_SHOWS(standings, [&](const ScreenGrab& g) { return rally_heads_read(run, g); });
    EXPECT_TRUE(standings_rows_shown(*standings));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

constexpr std::string_view load_page = "menu::load_championship_loop", save_page = "menu::save_championship_loop";

// The stage page shown stage 3 of the rally, the walk standing on it.
#define STAGE_THREE_SHOWN()                                                                          \
    SHOT_SHOWS(stage_three, [](const ScreenGrab& g) { return stage_page_of(g, 3); })

TEST(ChampionshipSaveWalk, AChampionshipSavedAtItsFirstServiceGoesOnFromThereAfterARestart) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(first_stage_left(run));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(stage_results_to(run, service_review, false));
    // The service review's second item saves the championship; its page opens on its page
    // switch (item 11), and two Downs go round to slot 0, named "Turn".
    WALK(walk.move("Down"));
    WALK(walk.open(save_page));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", fmt::format("{}: key 28 taken, item 1", save_page)));
    WALK(walk.wait("shell::text_input: on"));
    WALK(walk.type("Turn", "typed, 4 characters"));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 4 characters"));
    ASSERT_TRUE(std::filesystem::exists(run.folder.path() / "savedata/savegame/svgame00")) << run.log();
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");

    // The next start: slot 0 of the load page goes on at the service the championship was saved
    // at, then on to the rally's third stage.
    WALK(run.start());
    MenuWalk& again = *run.walk;
    WALK(again.move("Right"));
    WALK(again.open(load_page));
    for (int k = 0; k < 2; ++k) WALK(again.move("Down"));
    WALK(again.press("Return", "menu::standings_steps::service_round: player 1 to the service area"));
    WALK(again.wait(service_area));
    WALK(again.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(again.press("Return", "menu::next_stage_loop: takes keys"));
    STAGE_THREE_SHOWN();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

TEST(ChampionshipLeaveWalk, LeaveOnTheRallysStagesPageAnsweredYesLeavesTheChampionship) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    const std::size_t asked = walk.place();
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    // Neither the rally's results nor the next rally came on the way.
    const std::string way = run.log().substr(asked, walk.place() - asked);
    for (std::string_view screen : {"results_loop: takes keys", "menu::welcome_loop: takes keys", "standings"})
        EXPECT_EQ(way.find(screen), std::string::npos) << screen << " on the way out:\n" << way;
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The players pages of the start-rally page, by their item (1 on from the page's first), once a
// single rally was raced and left for the start-rally page: Escape on each goes back to the
// start-rally page, also once its car screen was left with Escape, for one player and for the
// second of two in turn.
TEST(PlayersPagesWalk, EscapeOnTheSingleRallysTheChampionshipsAndTheTimeTrialsPlayersPagesGoesBack) {
    struct Page {
        int item;
        std::string_view loop;
    };
    constexpr Page pages[] = {{1, "menu::simple_select_players_loop"},
                              {2, "menu::championship_new_simulation_loop"},
                              {5, "menu::time_trial_select_players_loop"}};
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(run.leave_race_and_event());
    int at = 1;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.loop);
        for (; at < page.item; ++at) WALK(walk.move("Right"));
        WALK(walk.open(page.loop));
        WALK(walk.back("menu::start_rally_loop"));
        // Again, by way of its car screen, which Escape leaves for the players page.
        WALK(walk.open(page.loop));
        WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
        WALK(walk.back(page.loop));
        WALK(walk.back("menu::start_rally_loop"));
        // And with two players in turn, by way of the second player's car screen.
        WALK(walk.open(page.loop));
        WALK(walk.move("Right"));
        WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
        WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
        WALK(walk.back(page.loop));
        WALK(walk.back("menu::start_rally_loop"));
    }
    WALK(walk.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The start-rally page's season (its third item) says it is locked and opens nothing; README's
// list of what the game does not do says so, and why.
TEST(SeasonWalk, TheChampionshipsSeasonItemIsLockedAndReadmeSaysWhy) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Right"));
    const auto locked = [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        const std::optional<std::string> words = screen_words(*run.game, g, run.folder.path());
        if (words && words->find("This level is locked") != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no \"This level is locked\" in " << words.value_or("(no reader)");
    };
    SHOT_SHOWS(season, locked);
    const std::size_t from = walk.place();
    WALK(walk.move("Return"));
    WALK(walk.back(main_menu));
    EXPECT_EQ(run.log().find("menu::new_simulation_loop", from), std::string::npos) << run.log();
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    const std::string readme = file_text(ZELK_README);
    const std::size_t not_done = readme.find("## What zelk does not do");
    ASSERT_NE(not_done, std::string::npos);
    const std::size_t named = readme.find("\"Season\"", not_done);
    ASSERT_NE(named, std::string::npos) << "README's list of what zelk does not do names no \"Season\"";
    const std::string paragraph = readme.substr(named, readme.find("\n\n", named) - named);
    EXPECT_NE(paragraph.find("locked"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("because"), std::string::npos) << paragraph;
}

}  // namespace championship_rounds_walk_test
}  // namespace zelk::test
