// The options menu's "Intro film" item as a player picks it in the demo folder: the two intro
// films, each shown and ended with Return, then the credits race behind the credits, shown and
// left with a key (Return or Escape) for the main menu, which the item's leaving of the options
// screen gives. A race that ends by itself (its car out, the credits rolled off) is followed by
// another, and only such a one. SIGTERM ends the program with 0 from the credits race and from an
// ordinary race's quit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "walked_game.hpp"
#include "zelk/demo/demo_films.hpp"

namespace zelk::test {
namespace films_walk_test {

constexpr std::string_view options = "menu::options_loop";
constexpr std::string_view demonstration_starts = "race::credits_race: the demonstration starts";
constexpr std::string_view credits_ends = "drive::race_loop: the credits race ends: ";
constexpr std::string_view closed_end = "system::main_loop: leaving (the game was closed)";
constexpr std::string_view quit_switch_set = "platform: the window was closed: the quit switch is set";
// The game's picture on the 1024 x 768 display: 800 x 600 in its middle.
constexpr std::uint32_t picture_x0 = 112, picture_y0 = 84, picture_x1 = 912, picture_y1 = 684;

// From the main menu to the options' "Intro film" item, lit (its sixth).
WalkStep to_the_intro_film_item(MenuWalk& walk) {
    if (WalkStep opened = options_from_main_menu(walk); !opened) return opened;
    for (int k = 0; k < 5; ++k)
        if (WalkStep down = walk.move("Down"); !down) return down;
    return {};
}

// The share (in hundredths) of the picture's rows [y0, y1) whose pixels the colour test takes.
std::size_t share_of(const ScreenGrab& shot, std::uint32_t y0, std::uint32_t y1,
                     bool (*taken)(std::uint32_t r, std::uint32_t g, std::uint32_t b)) {
    std::size_t hits = 0, all = 0;
    for (std::uint32_t y = y0; y < y1; y += 3)
        for (std::uint32_t x = picture_x0; x < picture_x1; x += 3) {
            const std::uint32_t p = shot.at(x, y);
            ++all;
            if (taken(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF)) ++hits;
        }
    return hits * 100 / all;
}

// A race's scene behind the credits: the demo stages' sky (a light blue) over the top of the
// picture and ground (grass, gravel or snow, nothing of the sky's blue) below it. The menus'
// backdrop is a dark blue, and no film picture is sky above and ground below.
bool race_scene_shown(const ScreenGrab& shot) {
    const auto sky = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return b > 120 && b > r + 40 && b > g + 30; };
    return share_of(shot, picture_y0, picture_y0 + 100, sky) > 60 && share_of(shot, picture_y1 - 150, picture_y1, sky) < 10;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every credits race after the first of the run follows one that ended by itself (its car out,
// the credits rolled off), and the last ended with the key; empty when so, else what was wrong.
std::string credits_races_wrong(std::string_view item_log) {
    std::size_t starts = 0;
    std::string last_end;
    for (const std::string& line : lines_of(item_log)) {
        if (line.starts_with(demonstration_starts)) {
            const bool by_itself = last_end.find("every player out") != std::string::npos ||
                                   last_end.find("rolled off") != std::string::npos;
            if (starts++ != 0 && !by_itself) return "a credits race started again after: " + last_end;
        } else if (line.starts_with(credits_ends)) {
            last_end = line;
        }
    }
    if (starts == 0) return "no credits race started";
    if (last_end.find("keys pressed") == std::string::npos) return "the last credits race ended: " + last_end;
    return "";
}

class FilmsWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(FilmsWalk, TheIntroFilmItemShowsBothFilmsAndTheCreditsRaceUntilAKey) {
    START_WALK(run);
    // The folder's films made long (the MPEG one 30 s, the AVI one 20 s), so that only a key ends
    // each while the walk looks at it. The films are read when they play: written after start-up,
    // they leave the start's own films as the folder has them.
    ASSERT_TRUE(write_demo_films(run.folder.path(), 30, 30)) << "ffmpeg did not make the MPEG film";
    WALK(to_the_intro_film_item(walk));
    const std::size_t item_from = run.log().size();
    const ScreenGrab menu = run.game->grab();
    ASSERT_TRUE(menu.present());

    WALK(walk.press("Return", "gfx::play_film: " + std::string(demo_mpeg_film_path) + ": MPEG-1"));
    const ScreenGrab mpeg = run.game->grab_changed_from(menu, picture_x0, picture_y0, picture_x1, picture_y1, 100'000);
    ASSERT_TRUE(mpeg.present()) << "the MPEG film's picture was not shown\n" << run.log();
    WALK(walk.press("Return", "gfx::play_film: " + std::string(demo_avi_film_path) + ": AVI"));
    const ScreenGrab avi = run.game->grab_changed_from(mpeg, picture_x0, picture_y0, picture_x1, picture_y1, 10'000);
    ASSERT_TRUE(avi.present()) << "the AVI film's picture was not shown\n" << run.log();

    // What the scene's check takes is neither the menu nor a film.
    EXPECT_FALSE(race_scene_shown(menu));
    EXPECT_FALSE(race_scene_shown(mpeg));
    EXPECT_FALSE(race_scene_shown(avi));
    WALK(walk.press("Return", demonstration_starts));
    WALK(walk.wait("race::load_stage: loaded"));
    const ScreenGrab scene = run.game->grab_until(race_scene_shown);
    ASSERT_TRUE(scene.present()) << "the credits race was not shown\n" << run.log();

    WALK(walk.press(GetParam(), "menu::play_films: done"));
    WALK(walk.wait("menu::options_loop: has left the screen"));
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    const std::string item_log = run.log().substr(item_from);
    EXPECT_EQ(count_of(item_log, "menu::play_films: runs (mode 1)"), 1u) << item_log;
    EXPECT_EQ(credits_races_wrong(item_log), "") << item_log;
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

INSTANTIATE_TEST_SUITE_P(Keys, FilmsWalk, ::testing::Values("Return", "Escape"));

// SIGTERM in a loop the menus are not running: the program leaves as it does from the menus,
// with 0, and starts nothing more once its quit switch is set.
TEST(FilmsWalkEnd, SigtermEndsTheProgramFromTheCreditsRaceAndARacesQuitQuestion) {
    struct Road {
        std::string_view name;
        std::function<WalkStep(WalkedGame&)> into;
    };
    const Road roads[] = {
        {"the Intro film item's credits race",
         [](WalkedGame& run) {
             if (WalkStep item = to_the_intro_film_item(*run.walk); !item) return item;
             if (WalkStep race = run.walk->press("Return", demonstration_starts); !race) return race;
             return run.walk->wait("race::load_stage: loaded");
         }},
        {"a single rally's quit question",
         [](WalkedGame& run) {
             if (WalkStep rally = run.into_a_single_rally(); !rally) return rally;
             if (WalkStep racing = run.walk->wait("replay check: recording, clock 1:"); !racing) return racing;
             return run.walk->press("Escape", "drive::race_loop: the quit question asks");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        START_WALK(run);
        WALK(road.into(run));
        EXPECT_EQ(run.game->stop(), 0) << run.log();
        const std::string log = run.log();
        EXPECT_NE(log.find(closed_end), std::string::npos) << log;
        const std::size_t quit = log.find(quit_switch_set);
        ASSERT_NE(quit, std::string::npos) << log;
        EXPECT_EQ(log.find(demonstration_starts, quit), std::string::npos) << log;
        EXPECT_EQ(log.find("race::load_stage: loaded", quit), std::string::npos) << log;
    }
}

}  // namespace films_walk_test
}  // namespace zelk::test
