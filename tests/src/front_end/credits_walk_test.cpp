// The credits race as a player meets it in the demo folder: the options' intro item plays the intro
// films and then the credits race, whose credits scroll over the race; the race ends by itself,
// either once the credits have rolled off or once its computer-driven car has driven the course
// to its finish (every player out), whichever comes first. Each credits race starts its credits
// from the bottom again. The next credits race follows, and a key brings the player back to the
// main menu (the intro item goes back there), its page drawn again. The game clock moves on a
// fixed step with each frame (ZELK_FRAME_MS), so the races pass in a few seconds and the course
// and car are the same every run. The demo folder's courses are short: their car finishes before
// the credits' last lines come up. (The credits' last lines once asked the race's texts for the menus' made
// texts they did not hold, and the game stopped there.)
//
// What the credits show is read from the screen: their words are the makers' lines, never the
// key names of the keyboard (which once shared the credits' texts); and a credits race after the
// first is to draw its course as the first does.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "walked_game.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace credits_walk_test {

// The options item that plays the intro, the sixth, from the first.
constexpr int intro_item_steps = 5;

// Key names of several words that tesseract reads whole ("Pad 9" or "F1" alone could be read
// out of a maker's line).
constexpr const char* key_names_read[] = {"Backspace", "Caps lock", "Scroll lock", "Num lock", "Page down",
                                          "Left shift", "Right ctrl", "Pad enter"};

// The luminance above which a pixel is the credits' ink: their white and light greys, not the
// course's browns and greens or the sky's blue.
constexpr std::uint32_t credits_ink_above = 200;

// The grab's picture under the sky (whose clouds are white too) with the credits' inks black on
// white and the rest white: the race behind them read as no words.
ScreenGrab credits_inks(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    ScreenGrab inks{played_picture_width, played_picture_height - 200, {}};
    inks.pixels.reserve(std::size_t{inks.width} * inks.height);
    for (std::uint32_t y = 200; y < played_picture_height; ++y)
        for (std::uint32_t x = 0; x < played_picture_width; ++x) {
            const std::uint32_t p = grab.at(at.x0 + x, at.y0 + y);
            const std::uint32_t light = (3 * (p >> 16 & 0xFF) + 6 * (p >> 8 & 0xFF) + (p & 0xFF)) / 10;
            inks.pixels.push_back(light > credits_ink_above ? 0 : 0xFFFFFF);
        }
    return inks;
}

WalkStep credits_from_options(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    if (WalkStep options = options_from_main_menu(walk); !options) return options;
    for (int k = 0; k < intro_item_steps; ++k)
        if (WalkStep down = walk.move("Down"); !down) return down;
    if (WalkStep films = walk.press("Return", "menu::play_films: runs (mode 1)"); !films) return films;
    return walk.wait("race::credits_race: the demonstration starts");
}

// The share of the picture's lower half (under the horizon, around the car) that is the course's
// land: its grass and road as the haze tints them from the trackside camera's far place, green
// over red and no bluer than a little over the green; not the deep blue of the sky's wash, which
// is all a race drawing no course shows there.
double course_share(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    std::size_t course = 0, looked = 0;
    for (std::uint32_t y = 330; y < 600; y += 4)
        for (std::uint32_t x = 0; x < 800; x += 4) {
            const std::array<int, 3> rgb = rgb_of(grab.at(at.x0 + x, at.y0 + y));
            ++looked;
            course += rgb[1] >= rgb[0] + 12 && rgb[2] <= rgb[1] + 24 ? 1 : 0;
        }
    return static_cast<double>(course) / static_cast<double>(looked);
}
constexpr double least_course_share = 0.3;

// A frame of a credits race in its first seconds: its credits start below the screen, so no line
// of them is drawn yet (a frame left on the screen from the race before shows them).
bool no_credits_line(const ScreenGrab& grab) {
    const ScreenGrab inks = credits_inks(grab);
    return std::ranges::count(inks.pixels, 0u) < 20;
}

// The grab kept as a picture in the tests' temporary folder, for a reader of a failure; its path.
std::string keep_grab(const ScreenGrab& grab, const std::string& name) {
    if (!grab.present()) return "no grab";
    const std::string path = ::testing::TempDir() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6 " << grab.width << " " << grab.height << " 255\n";
    for (const std::uint32_t pixel : grab.pixels)
        out << static_cast<char>(pixel >> 16 & 0xFF) << static_cast<char>(pixel >> 8 & 0xFF) << static_cast<char>(pixel & 0xFF);
    return out ? path : "not kept";
}

TEST(CreditsWalk, TheIntroFromTheOptionsRollsTheCreditsOverTheirRaceAndAKeyComesBackToTheMenu) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(credits_from_options(run));
    // The first credits race ends by itself: no key was pressed, and its end is one of the two
    // that need none.
    WALK(walk.wait("drive::race_loop: the credits race ends: "));
    WALK(walk.wait("race::credits_race: the demonstration starts"));
    const std::string first_end = run.log();
    EXPECT_EQ(count_of(first_end, "the credits race ends: rolled off") +
                  count_of(first_end, "the credits race ends: every player out"),
              1u)
        << first_end;

    // While the next credits race runs, a key ends it and the films' run, and the main menu takes
    // keys again with its page on the screen: the picture holds drawn rows.
    WALK(walk.press("space", "menu::play_films: done"));
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    const ScreenGrab page = run.game->grab_until([](const ScreenGrab& grab) {
        return !inked_rows(grab, 100, 700).empty();
    });
    EXPECT_TRUE(page.present()) << "no options page on the screen\n" << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "") << run.log();
}

TEST(CreditsWalk, TheCreditsRollTheMakersLinesAndNoKeyNames) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(credits_from_options(run));
    // A reading of the screen every few frames while the credits roll, until their race ends.
    std::string words;
    for (int k = 0; k < 400 && count_of(run.log(), "the credits race ends: ") == 0; ++k) {
        const ScreenGrab grab = run.game->grab();
        if (!grab.present()) break;
        const std::optional<std::string> read = screen_words(*run.game, credits_inks(grab), run.folder.path());
        if (!read) GTEST_SKIP() << "tesseract cannot be run";
        words += *read + "\n";
    }
    // The title reads whole; the smaller lines roll over the race too fast for a sure reading.
    EXPECT_NE(words.find("The makers of zelk"), std::string::npos) << "no title in the credits:\n" << words;
    for (const char* key : key_names_read)
        EXPECT_EQ(words.find(key), std::string::npos) << "the key name \"" << key << "\" in the credits:\n" << words;
}

// A credits race that follows another straight on, with no front end between, draws its course
// and sky as the first one does. (Its level load once took the pictures the race before had loaded
// into the system places as still there, though that race's tidy had released every texture: the
// race drew only its car, whose pictures were new, over the sky's wash.) The first race shows the
// check sees the course; its end is either of the two that need no key.
TEST(CreditsWalk, ACreditsRaceAfterTheFirstDrawsItsCourse) {
    START_WALK_WITH(run, race_fixed_clock);
    WALK(credits_from_options(run));
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE(fmt::format("credits race {}", race));
        if (race > 1) {
            WALK(walk.wait("drive::race_loop: the credits race ends: "));
            WALK(walk.wait("race::credits_race: the demonstration starts"));
        }
        const ScreenGrab shown = run.game->grab_until(
            [](const ScreenGrab& g) { return no_credits_line(g) && course_share(g) > least_course_share; });
        const ScreenGrab last = shown.present() ? shown : run.game->grab();
        const std::string kept = shown.present() ? "" : keep_grab(last, fmt::format("credits-race-{}.ppm", race));
        EXPECT_TRUE(shown.present()) << "the course's share of the lower half: "
                                     << (last.present() ? course_share(last) : 0.0) << " (the screen: " << kept
                                     << ")\n" << run.log();
    }
}

}  // namespace credits_walk_test
}  // namespace zelk::test
