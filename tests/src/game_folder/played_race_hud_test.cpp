// A race of the demo folder played as README starts it (`--stage 1-2 --car 1 --gearbox
// automatic`) on a virtual X display, real keys typed: the HUD read from screen grabs against
// what the log says of the car each time the race is paused (P): the rev needle's angle and the
// speed figure follow the car, no split shows before the first split point and one shows after
// it; the quit question reads in words with each answer's key, stops the clock, races on from
// where it stopped and leaves to the review; R puts a car that left the road back on its line.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/paused_car.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_race_hud_test {

const std::vector<std::string> readme_race{"--stage", "1-2", "--car", "1", "--gearbox", "automatic"};
constexpr std::string_view paused_line = "drive::race_loop: paused car 0: ";
constexpr std::string_view asks = "drive::race_loop: the quit question asks";
constexpr std::string_view races_on = "drive::race_loop: the quit question answered: race on";

// The quit question's plate (its colour, 0x0C1238) over the frame: the box of its pixels.
std::optional<GrabBox> plate_of(const ScreenGrab& grab) {
    GrabBox box{grab.width, grab.height, 0, 0};
    std::size_t count = 0;
    for (std::uint32_t y = 0; y < grab.height / 2; ++y)
        for (std::uint32_t x = 0; x < grab.width; ++x)
            if (grab.at(x, y) == 0x0C1238) {
                ++count;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            }
    if (count < 2000) return std::nullopt;
    return box;
}

// A place of the 800 x 600 picture in the grab.
struct HudPlace {
    std::uint32_t x, y;
};
HudPlace on_grab(const ScreenGrab& grab, std::uint32_t x, std::uint32_t y) {
    const PictureRect picture = picture_of(grab);
    return {picture.x0 + x, picture.y0 + y};
}

// The rev needle's angle, clockwise from straight up in degrees: the mean way from the dial's
// turning point (96, 503) to the needle's own colours (orange and its amber tip), near the hub,
// inside the figures.
std::optional<double> needle_degrees(const ScreenGrab& grab, std::uint32_t hub_x = 96, std::uint32_t hub_y = 503) {
    const HudPlace hub = on_grab(grab, hub_x, hub_y);
    double sx = 0, sy = 0;
    std::size_t count = 0;
    for (int dy = -27; dy <= 27; ++dy)
        for (int dx = -27; dx <= 27; ++dx) {
            const double r = std::hypot(dx, dy);
            if (r < 8 || r > 26) continue;
            const std::uint32_t p = grab.at(hub.x + static_cast<std::uint32_t>(dx), hub.y + static_cast<std::uint32_t>(dy));
            const std::uint32_t red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
            if (red < 230 || blue > 90 || green < 60 || green > 230) continue;
            sx += dx / r;
            sy += dy / r;
            ++count;
        }
    if (count < 6) return std::nullopt;
    double degrees = std::atan2(sx, -sy) * 180 / std::numbers::pi;
    return degrees < -5 ? degrees + 360 : degrees;
}

// The needle's angle the dial gives the revs: a twelfth of a turn a thousand, up to 9,000.
double dial_degrees(double revs) {
    return std::clamp(revs, 0.0, 9000.0) / 1000 * 30;
}

// The speed figure under the first view's dial (its box from `top` to `bottom` of the reference picture)
// reads the car's speed to within a mile an hour (the figure drops the tenths). Its digits stand
// white on plates of their own with the road between the plates, whose grain or dust now and then
// leaves tesseract reading nothing; read as it is and, failing that, as its light ink alone (which
// in turn now and then loses a thin "1").
::testing::AssertionResult speed_figure_reads(const PlayedGame& game, const ScreenGrab& grab, std::uint32_t top,
                                              std::uint32_t bottom, double speed) {
    const HudPlace from = on_grab(grab, 63, top), to = on_grab(grab, 130, bottom);
    std::string seen;
    for (const std::uint32_t ink : {0u, 200u}) {
        const auto figure = read_words(game, grab, {from.x, from.y, to.x, to.y}, 4, "0123456789", ink);
        if (!figure.has_value()) return ::testing::AssertionFailure() << "tesseract could not be run";
        if (!figure->empty() && std::abs(std::stod(*figure) - speed) <= 1.0) return ::testing::AssertionSuccess();
        seen += " \"" + *figure + "\"";
    }
    return ::testing::AssertionFailure() << "the car's speed " << speed << ", the figure read as" << seen;
}

// The race paused with `key` and what the screen then shows, the plate drawn over the frame.
struct Pause {
    PausedCar car;
    ScreenGrab grab;
    GrabBox plate;
};

::testing::AssertionResult pause_race(PlayedGame& game, MenuWalk& walk, const std::string& key, Pause& pause) {
    const std::size_t before = count_of(game.log(), paused_line);
    // A stroke of either key asks (a tap between two of the race's turns is kept for the next).
    if (WalkStep asked = walk.press(key, asks); !asked) return ::testing::AssertionFailure() << asked.why;
    if (!game.wait_for(paused_line, before + 1)) return ::testing::AssertionFailure() << "no paused car\n" << game.log();
    const auto car = last_paused_car(game.log());
    if (!car) return ::testing::AssertionFailure() << "an unread paused car\n" << game.log();
    pause.car = *car;
    pause.grab = game.grab_until([](const ScreenGrab& g) { return plate_of(g).has_value(); });
    if (!pause.grab.present()) return ::testing::AssertionFailure() << "no plate\n" << game.log();
    pause.plate = *plate_of(pause.grab);
    return ::testing::AssertionSuccess();
}

// The race on again after "n", once a frame without the plate is shown, and then raced on for a
// while of frames (so that the samples a test takes are some way apart in the race).
::testing::AssertionResult race_on(PlayedGame& game, MenuWalk& walk) {
    if (WalkStep on = walk.press("n", races_on); !on) return ::testing::AssertionFailure() << on.why;
    if (!game.grab_until([](const ScreenGrab& g) { return !plate_of(g).has_value(); }).present())
        return ::testing::AssertionFailure() << "the plate stays\n" << game.log();
    const auto since = std::chrono::steady_clock::now();
    game.grab_until([&](const ScreenGrab&) { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(700); });
    return ::testing::AssertionSuccess();
}

// README's race on a demo folder of its own, played on a virtual display of its own, from its
// first check line on (the count-down under way).
struct ReadmeRace {
    VirtualDisplay display{"1024x768x24"};
    TempDir folder;
    std::unique_ptr<PlayedGame> game;
    std::unique_ptr<MenuWalk> walk;

    WalkStep start(const std::vector<std::string>& more = {}) {
        write_folder(folder.path(), demo_folder());
        std::vector<std::string> arguments = readme_race;
        arguments.insert(arguments.end(), more.begin(), more.end());
        game = std::make_unique<PlayedGame>(display, folder.path(), arguments);
        walk = std::make_unique<MenuWalk>(*game);
        return walk->wait("replay check: recording, clock 1: ");
    }
};

// The needle and the speed figure of each paused frame against the car's revs and speed (mph, the
// demo player's units), standing and in the second and fourth gears; no split before the car
// crosses its first split point (the start line is the first line crossed), one after it.
TEST(PlayedRaceHud, TheNeedleTheSpeedAndTheSplitFollowTheCar) {
    ReadmeRace race;
    if (!race.display.running()) GTEST_SKIP() << "no virtual X display: " << race.display.why();
    WALK(race.start());
    PlayedGame& game = *race.game;
    MenuWalk& walk = *race.walk;
    bool standing = false, second = false, fourth = false, split_seen = false;
    for (int sample = 0; sample < 120 && !(standing && second && fourth && split_seen); ++sample) {
        Pause pause;
        ASSERT_TRUE(pause_race(game, walk, "p", pause));
        const PausedCar& car = pause.car;
        SCOPED_TRACE(::testing::Message() << "time " << car.time << " gear " << car.gear << " revs " << car.revs
                                          << " speed " << car.speed << " lines " << car.lines);
        const bool kept = (car.gear == 0 && !standing) || (car.gear == 2 && !second) || (car.gear == 4 && !fourth);
        if (kept) {
            const auto degrees = needle_degrees(pause.grab);
            ASSERT_TRUE(degrees.has_value()) << "no needle";
            EXPECT_NEAR(*degrees, dial_degrees(car.revs), 12.0) << "the needle's angle";
            // The figure of a moving car (tesseract takes a lone digit for none).
            if (car.speed >= 10) {
                EXPECT_TRUE(speed_figure_reads(game, pause.grab, 571, 594, car.speed)) << "the speed figure";
            }
            standing |= car.gear == 0;
            second |= car.gear == 2;
            fourth |= car.gear == 4;
        }
        if (car.lines <= 1) {
            EXPECT_LT(split_box_ink(pause.grab), 10u) << "a split before the first split point";
        }
        // A car paused in the steps it crosses the split point may show its paused picture
        // before the box comes (seen on a loaded machine: two lines crossed, no box); a sample
        // past the point must show it, the first that does counts.
        if (car.lines >= 2 && !split_seen) split_seen = split_box_ink(pause.grab) > 30;
        ASSERT_TRUE(race_on(game, walk));
        if (sample == 0) WALK(walk.hold("Up"));
    }
    EXPECT_TRUE(standing && second && fourth) << "the gears met: " << standing << second << fourth;
    EXPECT_TRUE(split_seen) << "no split past the first split point";
    WALK(walk.release("Up"));
    game.stop();
}

// Two players beside each other: each view's needle follows its own car's revs (the second
// player's car stands), and the first view's figure its car's speed.
TEST(PlayedRaceHud, BothViewsOfATwoPlayerRaceFollowTheirCars) {
    ReadmeRace race;
    if (!race.display.running()) GTEST_SKIP() << "no virtual X display: " << race.display.why();
    WALK(race.start({"--players", "2"}));
    PlayedGame& game = *race.game;
    MenuWalk& walk = *race.walk;
    WALK(walk.hold("Up"));
    bool driven = false;
    for (int sample = 0; sample < 120 && !driven; ++sample) {
        Pause pause;
        ASSERT_TRUE(pause_race(game, walk, "p", pause));
        const auto second = last_paused_car(game.log(), 1);
        ASSERT_TRUE(second.has_value()) << game.log();
        const PausedCar& first = pause.car;
        if (first.gear >= 2 && first.speed >= 10) {
            driven = true;
            // The views' dials turn about (72, 525) and (473, 525) of the reference picture.
            const auto left = needle_degrees(pause.grab, 72, 525), right = needle_degrees(pause.grab, 473, 525);
            ASSERT_TRUE(left.has_value() && right.has_value()) << "a needle missing";
            EXPECT_NEAR(*left, dial_degrees(first.revs), 12.0) << "the first view's needle";
            EXPECT_NEAR(*right, dial_degrees(second->revs), 12.0) << "the second view's needle";
            EXPECT_GT(std::abs(*left - *right), 20.0) << "each view its own car's";
            EXPECT_TRUE(speed_figure_reads(game, pause.grab, 577, 598, first.speed)) << "the first view's speed figure";
        }
        ASSERT_TRUE(race_on(game, walk));
    }
    EXPECT_TRUE(driven) << "the first player's car never got going";
    WALK(walk.release("Up"));
    game.stop();
}

// P and Escape ask in words, each answer after its key; the clock stands while the question asks
// and goes on from there after "n"; "y" leaves the race for its review.
TEST(PlayedQuitQuestion, ItAsksInWordsStopsTheClockAndRacesOnOrLeaves) {
    ReadmeRace race;
    if (!race.display.running()) GTEST_SKIP() << "no virtual X display: " << race.display.why();
    WALK(race.start());
    PlayedGame& game = *race.game;
    MenuWalk& walk = *race.walk;
    WALK(walk.hold("Up"));
    // Ten seconds into the race (its clock runs from "GO", two seconds before).
    WALK(walk.wait("replay check: recording, clock 1000: "));
    Pause first;
    ASSERT_TRUE(pause_race(game, walk, "p", first));
    const auto words = read_words(game, first.grab, first.plate, 2);
    ASSERT_TRUE(words.has_value()) << "tesseract";
    for (const char* shown : {"paused", "Leave the race", "Y: yes", "N: no"})
        EXPECT_NE(words->find(shown), std::string::npos) << shown << " in \"" << *words << "\"";
    // The clock stands while the question asks: the main time's digits stay for a second and more.
    const HudPlace from = on_grab(first.grab, 40, 60), to = on_grab(first.grab, 185, 122);
    const auto held_from = std::chrono::steady_clock::now();
    const ScreenGrab later = game.grab_until(
        [&](const ScreenGrab&) { return std::chrono::steady_clock::now() - held_from > std::chrono::milliseconds(2500); });
    ASSERT_TRUE(later.present());
    EXPECT_EQ(pixels_differing(first.grab, later, from.x, from.y, to.x, to.y), 0u) << "the clock moved while paused";
    const auto resumed = std::chrono::steady_clock::now();
    ASSERT_TRUE(race_on(game, walk));
    Pause second;
    ASSERT_TRUE(pause_race(game, walk, "Escape", second));
    const double raced = std::chrono::duration<double>(std::chrono::steady_clock::now() - resumed).count();
    EXPECT_GT(second.car.time, first.car.time) << "the clock goes on";
    // The race's clock cannot run ahead of the real one: had it taken in the time paused (over
    // two seconds), it would have.
    EXPECT_LE(second.car.time - first.car.time, raced + 0.3) << "from where it stopped, not past the time paused";
    const auto again = read_words(game, second.grab, second.plate, 2);
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->find("Leave the race"), std::string::npos) << "Escape: \"" << *again << "\"";
    WALK(walk.release("Up"));
    WALK(walk.press("y", "menu::single_rally_review_loop: takes keys"));
    EXPECT_NE(game.log().find("the quit question answered: leave the race"), std::string::npos);
    game.stop();
}

// Driven off the road onto the grass, the car is put back by R on the road (the sprint's line
// runs along x at z 0) at its checkpoint, facing along it (+x), at rest.
TEST(PlayedPutBack, RPutsTheCarBackOnTheRoadsLineAtRest) {
    ReadmeRace race;
    if (!race.display.running()) GTEST_SKIP() << "no virtual X display: " << race.display.why();
    WALK(race.start());
    PlayedGame& game = *race.game;
    MenuWalk& walk = *race.walk;
    WALK(walk.hold("Up"));
    WALK(walk.wait("replay check: recording, clock 1000: "));
    WALK(walk.hold("Left"));
    // Off the road's line and turned away from it (the road is 4 m either side of the line; the
    // verge stops the car at its edge).
    const auto off_the_road = [](const PausedCar& car) { return std::abs(car.z) > 2.0 && car.facing_x < 0.5; };
    Pause off;
    for (int sample = 0; sample < 120; ++sample) {
        ASSERT_TRUE(pause_race(game, walk, "p", off));
        if (off_the_road(off.car)) break;
        ASSERT_TRUE(race_on(game, walk));
    }
    ASSERT_TRUE(off_the_road(off.car)) << "the car never left the road: z " << off.car.z << ", facing " << off.car.facing_x;
    WALK(walk.release("Left"));
    WALK(walk.release("Up"));
    ASSERT_TRUE(race_on(game, walk));
    // The car is put back in the step that reads the key (the log says so as it happens).
    WALK(walk.hold("r"));
    WALK(walk.wait("drive::put_back: car 0 put back on the course"));
    WALK(walk.release("r"));
    Pause back;
    ASSERT_TRUE(pause_race(game, walk, "p", back));
    // On the road (4 m either side of its line): on the line at a later checkpoint, or at the start
    // place beside it when the car had passed none (on the grass it may circle back past the start).
    EXPECT_LT(std::abs(back.car.z), 3.0) << "on the road: at x " << back.car.x << " z " << back.car.z
                                         << ", left it at x " << off.car.x << " z " << off.car.z;
    EXPECT_GT(back.car.facing_x, 0.95) << "facing along it";
    EXPECT_LT(back.car.speed, 1.0) << "at rest";
    EXPECT_EQ(count_of(game.log(), "drive::put_back: "), 1u) << "put back once";
    game.stop();
}

}  // namespace played_race_hud_test
}  // namespace zelk::test
