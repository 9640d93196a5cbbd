// The race's HUD and ground on the demo folder as a player sees them: a single rally started from
// the menus (one player, the car as it comes, the loop of stage 1-1), read on the game's own
// screenshots. The map disc shows the loop's road round the car, a race notice is written where
// the view strips show it (not an empty box) and says what happened (the count-down's start, a
// false start and its cost), and the skid marks darken the ground without lying on it as black
// streaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/screen_words.hpp"

namespace zelk::test {
namespace race_hud_walk_test {

// The map disc of one view on the 800 x 600 picture (the HUD record's centre and radius), and the
// demo stage map's road colour (0xF0E6C8), which the disc shows through its alpha of 224.
constexpr std::int32_t disc_x = 706, disc_y = 504, disc_inside = 52;  // short of the disc's frame
constexpr std::array<std::uint8_t, 3> map_road{0xF0, 0xE6, 0xC8};

// The map road's pixels inside the disc: how many, and the farthest from the disc's middle.
struct RoadInDisc {
    std::uint32_t pixels = 0;
    double reach = 0;
};
RoadInDisc road_in_disc(const ScreenGrab& shot) {
    RoadInDisc road;
    for (std::int32_t y = disc_y - disc_inside; y <= disc_y + disc_inside; ++y)
        for (std::int32_t x = disc_x - disc_inside; x <= disc_x + disc_inside; ++x) {
            const double r = std::hypot(x - disc_x, y - disc_y);
            if (r > disc_inside || !car_paint_at(shot.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) & 0xFFFFFF, map_road, 40))
                continue;
            ++road.pixels;
            road.reach = std::max(road.reach, r);
        }
    return road;
}

// The loop (60 m round its middle) is a ring through the car: at the map step's own scale a ring
// of a few pixels under the disc's middle, read as the car's marker; drawn as wide as the disc, its
// road reaches across it.
::testing::AssertionResult disc_shows_the_road(const ScreenGrab& shot) {
    const RoadInDisc road = road_in_disc(shot);
    if (road.pixels >= 60 && road.reach >= 30) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << road.pixels << " pixels of the map's road in the disc, reaching "
                                         << road.reach << " pixels from its middle";
}

// The view strips of one view: three 120 x 25 strips from x 220 and y 40 under the stage bar, the
// race notice's plate drawn in them in the plates' yellow typeface; the empty box they showed was
// the plate's uncleared rows, one colour (0x422451) over a strip's whole width.
constexpr PictureRect strips{220, 36, 580, 70};
bool notice_ink(std::uint32_t pixel) {
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    return r >= 170 && g >= 150 && r - b >= 80;
}
std::uint32_t strip_pixels(const ScreenGrab& shot, bool (*is)(std::uint32_t)) {
    std::uint32_t count = 0;
    for (std::uint32_t y = strips.y0; y < strips.y1; ++y)
        for (std::uint32_t x = strips.x0; x < strips.x1; ++x) count += is(shot.at(x, y) & 0xFFFFFF) ? 1 : 0;
    return count;
}
bool box_colour(std::uint32_t pixel) {
    return car_paint_at(pixel, {0x42, 0x24, 0x51}, 12);
}
::testing::AssertionResult notice_written(const ScreenGrab& shot) {
    const std::uint32_t ink = strip_pixels(shot, notice_ink), box = strip_pixels(shot, box_colour);
    if (ink >= 40 && box < 100) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ink << " pixels of a notice's ink and " << box
                                         << " of the empty box's colour in the view strips";
}

// The ground round the car that no HUD piece covers: left and right of the car, and under it
// between the dial and the map disc.
constexpr std::array<PictureRect, 3> ground{{{0, 320, 200, 430}, {500, 320, 800, 430}, {170, 520, 630, 600}}};
// Pixels black but for a few levels: the skid marks once lay on the ground as opaque black
// streaks; see-through, a mark darkens the ground under it and a pixel goes that black only
// where a wheel spun in one place for many frames.
std::uint32_t black_on_the_ground(const ScreenGrab& shot) {
    std::uint32_t count = 0;
    for (const PictureRect& area : ground)
        for (std::uint32_t y = area.y0; y < area.y1; ++y)
            for (std::uint32_t x = area.x0; x < area.x1; ++x) {
                const std::uint32_t p = shot.at(x, y);
                count += std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) <= 6 ? 1 : 0;
            }
    return count;
}

TEST(RaceHudWalk, TheMapDiscShowsTheLoopsRoadRoundTheCar) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1:"));
    SHOT_SHOWS(shot, disc_shows_the_road);
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_event_from_review());
}

TEST(RaceHudWalk, ARaceNoticeIsWrittenInTheViewStripsNotAnEmptyBox) {
    // The accelerator held through the count-down jumps the start: the false start's notice, then
    // the restart's, each a plate the view strips show.
    START_WALK(run);
    const std::string accelerate = player_keys(run.folder.path(), 0)[accelerate_key];
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.hold(accelerate));
    SHOT_SHOWS(shot, notice_written);
    WALK(walk.release(accelerate));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_event_from_review());
}

// The notice's words as tesseract reads them in the view strips, the plate's yellow ink taken as
// ink over the sky, which is darker.
std::string notice_read(const PlayedGame& game, const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    constexpr std::uint32_t yellow_over_sky = 185;
    return read_words(game, shot, {at.x0 + strips.x0, at.y0 + strips.y0, at.x0 + strips.x1, at.y0 + strips.y1}, 3, {},
                      yellow_over_sky)
        .value_or("");
}

// A check that the view strips read `words` (the notice shown over the view).
auto notice_reads(WalkedGame& run, std::string_view words) {
    return [&run, words](const ScreenGrab& g) -> ::testing::AssertionResult {
        const std::string read = notice_read(*run.game, g);
        if (read.find(words) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the view strips read \"" << read << "\", not \"" << words << "\"";
    };
}

// Every race's first seconds, as each car's notice starts, show the count-down's notice, not a
// penalty the player did not earn (it once read "Restart +10 s" at every start).
TEST(RaceHudWalk, TheCountDownsNoticeSaysGetReady) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1:"));
    SHOT_SHOWS(start, notice_reads(run, "Get ready"));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_event_from_review());
}

// On the manual box (the command line's race of README's folder), a gear taken in the count-down
// jumps the start: the notice names the false start and the ten seconds it costs.
TEST(RaceHudWalk, AFalseStartsNoticeNamesTheTenSecondsItCosts) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(),
                                            std::vector<std::string>{"--stage", "1-1", "--gearbox", "manual"});
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    constexpr std::size_t gear_up_key = 5;
    const std::string gear_up = player_keys(run.folder.path(), 0)[gear_up_key];
    ASSERT_FALSE(gear_up.empty());
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.hold(gear_up));
    WALK(walk.release(gear_up));
    SHOT_SHOWS(false_start, notice_reads(run, "False start +10"));
}

TEST(RaceHudWalk, TheSkidMarksLeaveNoBlackStreaksOnTheGround) {
    // Off at the go with the wheel turned right: the car slides round and its wheels mark the
    // road and the grass.
    START_WALK(run);
    const std::array<std::string, 12> keys = player_keys(run.folder.path(), 0);
    const std::string accelerate = keys[accelerate_key], right = keys[1];
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.hold(accelerate));
    WALK(walk.hold(right));
    WALK(walk.wait("replay check: recording, clock 2000:"));
    WALK(walk.release(right));
    WALK(walk.release(accelerate));
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot(*run.game, run.folder.path(), &why);
    ASSERT_TRUE(shot) << why << "\n" << run.log();
    EXPECT_LT(black_on_the_ground(*shot), 150u);
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_event_from_review());
}

}  // namespace race_hud_walk_test
}  // namespace zelk::test
