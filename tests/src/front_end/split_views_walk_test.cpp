// Each view of a split race follows its own player's car: two and four players straight into a
// race on the automatic box, only one player's accelerator held (the folder's keys) for one of
// the check lines' seconds. That player's car drives off and his view goes with it, the car drawn
// in the view's lower middle as a chase view shows it; every other view still shows its own car
// standing at the start. (A view that took another player's car showed the empty road.)
#include <gtest/gtest.h>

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

// View v's rectangle of the 800 x 600 picture: side by side for two views, two by two for four.
PictureRect view_rect(std::uint32_t players, std::uint32_t v) {
    if (players == 2) return {400 * v, 0, 400 * v + 400, 600};
    return {400 * (v % 2), 300 * (v / 2), 400 * (v % 2) + 400, 300 * (v / 2) + 300};
}

TEST_P(SplitViewsWalk, EachViewShowsItsOwnPlayersCar) {
    const ViewsCase c = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.game = std::make_unique<PlayedGame>(
        run.display, run.folder.path(),
        std::vector<std::string>{"--players", std::to_string(c.players), "--stage", "1-2", "--gearbox", "automatic"},
        run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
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

INSTANTIATE_TEST_SUITE_P(Players, SplitViewsWalk, ::testing::Values(ViewsCase{2, 1}, ViewsCase{4, 3}),
                         [](const ::testing::TestParamInfo<ViewsCase>& info) {
                             return std::to_string(info.param.players) + "PlayersPlayer" +
                                    std::to_string(info.param.driver + 1) + "Drives";
                         });

}  // namespace split_views_walk_test
}  // namespace zelk::test
