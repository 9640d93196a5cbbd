// Each view of a split race follows its own player's car: two, three and four players straight into a
// race on the automatic box, only one player's accelerator held (the folder's keys) for one of
// the check lines' seconds. That player's car drives off and his view goes with it, the car drawn
// in the view's lower middle as a chase view shows it; every other view still shows its own car
// standing at the start. (A view that took another player's car showed the empty road.) Each
// view's map goes with its own car too, and each player's view key changes his own view alone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace split_views_walk_test {

// The demo car's yellow paint as the race draws its back (within the frame's shading).
constexpr std::array<std::uint8_t, 3> car_yellow{0xEF, 0xC7, 0x28};
constexpr int paint_step = 40;
// Of the lower middle of a view (every second pixel counted), a car seen from behind covers some
// thousands of pixels; the empty road has none of its yellow.
constexpr std::uint32_t car_drawn = 200;

struct ViewsCase {
    std::uint32_t players, driver;  // the driver counted from 0
};

class SplitViewsWalk : public ::testing::TestWithParam<ViewsCase> {};

// The game started straight into a race of `players` on stage 1-2, on the automatic box, and the
// walk over it.
MenuWalk& start_split_race(WalkedGame& run, std::uint32_t players) {
    run.game = std::make_unique<PlayedGame>(
        run.display, run.folder.path(),
        std::vector<std::string>{"--players", std::to_string(players), "--stage", "1-2", "--gearbox", "automatic"},
        run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    return *run.walk;
}

// View v's rectangle of the 800 x 600 picture: side by side for two views; for three the first
// across the top half and the others side by side below; two by two for four.
PictureRect view_rect(std::uint32_t players, std::uint32_t v) {
    if (players == 2) return {400 * v, 0, 400 * v + 400, 600};
    if (players == 3 && v == 0) return {0, 0, 800, 300};
    if (players == 3) return {400 * (v - 1), 300, 400 * v, 600};
    return {400 * (v % 2), 300 * (v / 2), 400 * (v % 2) + 400, 300 * (v / 2) + 300};
}

TEST_P(SplitViewsWalk, EachViewShowsItsOwnPlayersCar) {
    const ViewsCase c = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    MenuWalk& walk = start_split_race(run, c.players);
    const std::string accelerator = player_keys(run.folder.path(), c.driver)[accelerate_key];
    ASSERT_FALSE(accelerator.empty());
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.hold(accelerator));
    WALK(walk.wait("replay check: recording, clock 2000:"));
    WALK(walk.release(accelerator));
    const std::string log = run.log();
    const CheckedCar driven = checked_car(log, 2000, c.driver);
    ASSERT_TRUE(driven.read) << log;
    ASSERT_GT(driven.speed, 1.0f) << "the driver's car did not drive off\n" << log;
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot(*run.game, run.folder.path(), &why);
    ASSERT_TRUE(shot) << why << "\n" << run.log();
    for (std::uint32_t v = 0; v < c.players; ++v) {
        const PictureRect view = view_rect(c.players, v);
        const std::uint32_t w = view.x1 - view.x0, h = view.y1 - view.y0;
        const PictureRect lower_middle{view.x0 + w / 4, view.y0 + h / 2, view.x0 + 3 * w / 4, view.y1};
        EXPECT_GE(paint_count(*shot, lower_middle, car_yellow, paint_step), car_drawn)
            << "view " << v + 1 << " of " << c.players << " shows no car while player " << c.driver + 1 << " drives";
    }
}

// The rows of the map marker's pixels in a map disc of the picture (centre, radius), in the
// marker colour `marker` (within `step`): their mean row less the disc's centre, and how many.
struct MarkerRows {
    double below_centre = 0;
    std::uint32_t count = 0;
};
MarkerRows marker_rows(const ScreenGrab& grab, std::uint32_t cx, std::uint32_t cy, std::uint32_t r,
                       const std::array<std::uint8_t, 3>& marker, int step) {
    const PictureRect at = picture_of(grab);
    MarkerRows rows;
    double sum = 0;
    for (std::uint32_t y = cy - r; y < cy + r; ++y)
        for (std::uint32_t x = cx - r; x < cx + r; ++x)
            if (car_paint_at(grab.at(at.x0 + x, at.y0 + y) & 0xFFFFFF, marker, step)) {
                sum += static_cast<double>(y) - cy;
                ++rows.count;
            }
    if (rows.count != 0) rows.below_centre = sum / rows.count;
    return rows;
}

// The two views' map discs (the HUD's places for them at 800 x 600) and their car markers: car
// 0's white, car 1's red. Each map is centred on its own view's car and marks the other: player
// 1's, whose car stands, the driving car 1 ahead (above its centre); player 2's, which goes with
// car 1, car 0 behind (below).
TEST(SplitViewsMaps, EachMapIsCentredOnItsOwnCarAndMarksTheOther) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    MenuWalk& walk = start_split_race(run, 2);
    const std::string accelerator = player_keys(run.folder.path(), 1)[accelerate_key];
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.hold(accelerator));
    WALK(walk.wait("replay check: recording, clock 2000:"));
    WALK(walk.release(accelerator));
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot(*run.game, run.folder.path(), &why);
    ASSERT_TRUE(shot) << why << "\n" << run.log();
    constexpr std::array<std::uint8_t, 3> white{0xFF, 0xFF, 0xFF}, red{0xFF, 0x00, 0x00};
    constexpr std::uint32_t disc_y = 526, disc_radius = 44;
    const MarkerRows ahead = marker_rows(*shot, 325, disc_y, disc_radius, red, 60);
    const MarkerRows behind = marker_rows(*shot, 725, disc_y, disc_radius, white, 25);
    ASSERT_GT(ahead.count, 20u) << "player 1's map marks no car 1";
    ASSERT_GT(behind.count, 20u) << "player 2's map marks no car 0";
    EXPECT_LT(ahead.below_centre, -1.0) << "car 1 on player 1's map is not ahead of his standing car";
    EXPECT_GT(behind.below_centre, 1.0) << "car 0 on player 2's map is not behind his driving car";
    EXPECT_EQ(marker_rows(*shot, 325, disc_y, disc_radius, white, 25).count, 0u) << "player 1's map marks his own car";
    EXPECT_EQ(marker_rows(*shot, 725, disc_y, disc_radius, red, 60).count, 0u) << "player 2's map marks his own car";
}

// Each player's view key changes his own view alone: two players straight into a race, both cars
// standing in their chase view (4), the view key of player 1 and then of player 2 (the folder's
// keys) held up to the next check line. The next view (5) stands farther back, the car drawn
// smaller; a view whose key was not pressed shows its car as it was. (Handed every view's camera,
// car 0 took player 2's view: player 1's key changed nothing, player 2's both views.)
TEST(SplitViewKeys, EachPlayersViewKeyChangesHisOwnView) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    MenuWalk& walk = start_split_race(run, 2);
    // The yellow of each view's car (every second pixel counted) in a screenshot of the race.
    const auto car_paint = [&](std::array<std::uint32_t, 2>& paint) {
        std::string why;
        const std::optional<ScreenGrab> shot = snapshot(*run.game, run.folder.path(), &why);
        ASSERT_TRUE(shot) << why << "\n" << run.log();
        for (std::uint32_t v = 0; v < 2; ++v) paint[v] = paint_count(*shot, view_rect(2, v), car_yellow, paint_step);
    };
    std::array<std::array<std::uint32_t, 2>, 3> seen{};  // before any key, after player 1's, after player 2's
    WALK(walk.wait("replay check: recording, clock 1:"));
    ASSERT_NO_FATAL_FAILURE(car_paint(seen[0]));
    for (std::uint32_t player = 0; player < 2; ++player) {
        const std::string key = player_keys(run.folder.path(), player)[view_key];
        ASSERT_FALSE(key.empty());
        WALK(walk.hold(key));
        WALK(walk.wait(fmt::format("replay check: recording, clock {}:", 1000 + 1000 * player)));
        WALK(walk.release(key));
        ASSERT_NO_FATAL_FAILURE(car_paint(seen[player + 1]));
    }
    for (std::uint32_t player = 0; player < 2; ++player) {
        const std::array<std::uint32_t, 2>& before = seen[player];
        const std::array<std::uint32_t, 2>& after = seen[player + 1];
        for (std::uint32_t v = 0; v < 2; ++v) {
            ASSERT_GT(before[v], car_drawn) << "view " << v + 1 << " shows no car";
            const double kept = static_cast<double>(after[v]) / before[v];
            if (v == player)
                EXPECT_LT(kept, 0.85) << "player " << player + 1 << "'s view key left his view " << v + 1
                                      << " as it was: car paint " << before[v] << " then " << after[v];
            else
                EXPECT_NEAR(kept, 1.0, 0.05) << "player " << player + 1 << "'s view key changed view " << v + 1
                                             << ": car paint " << before[v] << " then " << after[v];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Players, SplitViewsWalk, ::testing::Values(ViewsCase{2, 1}, ViewsCase{3, 2}, ViewsCase{4, 3}),
                         [](const ::testing::TestParamInfo<ViewsCase>& info) {
                             return std::to_string(info.param.players) + "PlayersPlayer" +
                                    std::to_string(info.param.driver + 1) + "Drives";
                         });

}  // namespace split_views_walk_test
}  // namespace zelk::test
