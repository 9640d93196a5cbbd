// A four-player race's sky reads as sky in each arrangement of its views: the two-by-two grid it
// starts in and, two strokes of the split layout's key (F2) later, four narrow columns side by
// side, whose tall views look far up. The top part of every view is the sky's blues and clouds,
// with no band of the fields' grass in it (the sky box's ceiling once showed the whole sky
// picture, its fields too, as a tilted band of grass above a narrow view's horizon).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/stage_colours.hpp"

namespace zelk::test {
namespace split_sky_walk_test {

std::array<int, 3> rgb_at(const ScreenGrab& grab, std::uint32_t x, std::uint32_t y) {
    const std::uint32_t p = grab.at(x, y);
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// The views' black dividing lines at picture column x (either of x - 1 and x), from y0 to y1.
bool divides_at(const ScreenGrab& grab, std::uint32_t x, std::uint32_t y0, std::uint32_t y1) {
    const PictureRect at = picture_of(grab);
    for (std::uint32_t y = y0; y < y1; y += 8)
        if ((grab.at(at.x0 + x, at.y0 + y) & 0xFFFFFFu) != 0 && (grab.at(at.x0 + x - 1, at.y0 + y) & 0xFFFFFFu) != 0)
            return false;
    return true;
}
bool in_grid(const ScreenGrab& g) { return divides_at(g, 400, 20, 280) && !divides_at(g, 200, 20, 280); }
bool in_columns(const ScreenGrab& g) {
    return divides_at(g, 200, 20, 580) && divides_at(g, 400, 20, 580) && divides_at(g, 600, 20, 580);
}

struct Area {
    std::uint32_t x0, y0, x1, y1;
};

// The sky's and the grass's shares of an area of the picture (every second pixel looked at).
struct SkyShare {
    std::size_t sky = 0, grass = 0, looked = 0;
};
SkyShare sky_share(const ScreenGrab& grab, const Area& area) {
    const PictureRect at = picture_of(grab);
    SkyShare share;
    for (std::uint32_t y = area.y0; y < area.y1; y += 2)
        for (std::uint32_t x = area.x0; x < area.x1; x += 2) {
            const std::array<int, 3> rgb = rgb_at(grab, at.x0 + x, at.y0 + y);
            ++share.looked;
            share.sky += sky_pixel(rgb) ? 1 : 0;
            share.grass += grass_pixel(rgb) ? 1 : 0;
        }
    return share;
}

// Each area is sky (past the HUD's corner pieces and a cloud's rim), with next to no grass.
::testing::AssertionResult skies(const ScreenGrab& grab, const std::vector<Area>& areas) {
    for (std::size_t v = 0; v < areas.size(); ++v) {
        const SkyShare s = sky_share(grab, areas[v]);
        if (s.grass * 100 > s.looked || s.sky * 100 < s.looked * 85)
            return ::testing::AssertionFailure() << "view " << v << "'s top: " << s.sky << " sky and " << s.grass
                                                 << " grass pixels of " << s.looked;
    }
    return ::testing::AssertionSuccess();
}

TEST(SplitSkyWalk, EveryViewOfAFourPlayerRaceHasSkyOverItsHorizonInTheGridAndInColumns) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.game = std::make_unique<PlayedGame>(
        run.display, run.folder.path(), std::vector<std::string>{"--players", "4", "--stage", "1-2", "--gearbox", "automatic"},
        run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    PlayedGame& game = *run.game;
    // Past the count-down, whose icon stands in each view's sky.
    WALK(run.walk->wait("replay check: recording, clock 1000:"));
    // The grid's views are 400 x 300, their horizon about half-way down: the band under the HUD's
    // top row (the stage bar, the car icon and the clock), right of the clock's box.
    std::vector<Area> grid;
    for (std::uint32_t v = 0; v < 4; ++v) {
        const std::uint32_t x = 400 * (v % 2), y = 300 * (v / 2);
        grid.push_back({x + 120, y + 20, x + 390, y + 90});
    }
    const ScreenGrab grid_shot = game.grab_until([&](const ScreenGrab& g) { return in_grid(g) && skies(g, grid); });
    ASSERT_TRUE(grid_shot.present()) << game.log();
    // Rows, then columns: 200 x 600 views whose horizon lies about half-way down; their top third.
    ASSERT_TRUE(game.key("F2"));
    ASSERT_TRUE(game.wait_for("race::hot_keys: key 1.0 taken", 1)) << game.log();
    ASSERT_TRUE(game.key("F2"));
    ASSERT_TRUE(game.wait_for("race::hot_keys: key 1.0 taken", 2)) << game.log();
    std::vector<Area> columns;
    for (std::uint32_t v = 0; v < 4; ++v) columns.push_back({200 * v + 5, 30, 200 * v + 195, 200});
    ScreenGrab last;
    const bool shown = game.grab_until([&](const ScreenGrab& g) {
                               if (!in_columns(g)) return false;
                               last = g;
                               return static_cast<bool>(skies(g, columns));
                           }).present();
    ASSERT_TRUE(last.present()) << "no grab in columns\n" << game.log();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(skies(last, columns));
    game.stop();
}

}  // namespace split_sky_walk_test
}  // namespace zelk::test
