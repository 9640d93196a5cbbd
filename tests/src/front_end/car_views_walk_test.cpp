// The views from the car as a player sees them, on the demo folder's car, whose model row no game
// file fills: the bonnet view and the driver's, each a press of the view key (the folder's binding)
// on from the view the race starts in (kept in the options), and the dashboard view. The bonnet
// view shows the front of the car's roof under the eye and nothing of the car over the road ahead
// (once the eye stood at the car's middle, at its body's floor, which it showed from below as a
// bar just over the horizon); the two views from inside show nothing of the car, from a seated
// height, the grass beside the road in sight below the horizon (once their eye lay on the road,
// the road's ground filling everything under the horizon).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace car_views_walk_test {

// The demo car's yellow paint as the race draws its roof (within the frame's shading).
constexpr std::array<std::uint8_t, 3> car_yellow{0xEF, 0xC7, 0x28};
constexpr int paint_step = 40;
constexpr std::size_t camera_key = 9;  // the player record's place of the view key

// Of the 800 x 600 picture: the sky and hills over the horizon under the HUD's plate (the car
// icons, yellow among them, stand above it); the bottom between the rev dial and the map, where
// the bonnet view shows the roof's front; the ground just under the horizon left and right of
// the road.
constexpr PictureRect over_the_road{0, 150, 800, 305}, under_the_eye{200, 510, 560, 600};
// The picture under the plate between the rev dial (its needle orange) and the map: what a view
// shows of the car's paint.
constexpr PictureRect between_the_dials{200, 120, 600, 600};
constexpr std::array<PictureRect, 2> beside_the_road{{{0, 316, 120, 350}, {680, 316, 800, 350}}};
constexpr std::uint32_t stray_pixels = 6, roof_shown = 200, grass_shown = 300;

// The pixels of the grass (green well over red and blue) in the picture's rectangle (every second one).
std::uint32_t grass_count(const ScreenGrab& grab, const PictureRect& area) {
    const PictureRect at = picture_of(grab);
    std::uint32_t count = 0;
    for (std::uint32_t y = area.y0; y < area.y1; y += 2)
        for (std::uint32_t x = area.x0; x < area.x1; x += 2) {
            const std::uint32_t p = grab.at(at.x0 + x, at.y0 + y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
            count += g - std::max(r, b) > 20 ? 1 : 0;
        }
    return count;
}

std::uint32_t yellow_count(const ScreenGrab& grab, const PictureRect& area) {
    return paint_count(grab, area, car_yellow, paint_step);
}

// The folder's options with player 1's view (a "view = ..." of his inline table) set to `view`.
void keep_view_for_player_1(const TempDir& folder, std::uint32_t view) {
    const std::filesystem::path options = folder.path() / "var/zelk.toml";
    std::string text = file_text(options);
    const std::size_t at = text.find("players.player_1 = {");
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t from = text.find("view = ", at), to = text.find_first_of(",}", from);
    ASSERT_LT(from, text.find('\n', at)) << text.substr(at, text.find('\n', at) - at);
    text.replace(from, to - from, "view = " + std::to_string(view));
    std::ofstream(options, std::ios::binary | std::ios::trunc) << text;
}

// A view reached from the view the race starts in (the options keep it), with one press of the
// view key or none, and what it shows of the car.
struct ViewCase {
    const char* name;
    const char* id;
    std::uint32_t kept;
    bool pressed;
    bool roof;  // the roof's front under the eye, else nothing of the car
};

class CarViewsWalk : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CarViewsWalk, TheViewFromTheCarShowsItsRoofUnderTheEyeOrNothingOfIt) {
    const ViewCase c = GetParam();
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    ASSERT_NO_FATAL_FAILURE(keep_view_for_player_1(run.folder, c.kept));
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), std::vector<std::string>{"--stage", "1-2"},
                                            run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    const std::string view_key = player_keys(run.folder.path(), 0)[camera_key];
    WALK(walk.wait("replay check: recording, clock 1:"));
    // The view shows (the bonnet view's paint, or none) once the key was seen: it is held until
    // then, one press however long.
    const auto shown = [&](const ScreenGrab& g) {
        const std::uint32_t paint = yellow_count(g, between_the_dials);
        return c.roof ? paint >= roof_shown : paint == 0;
    };
    if (c.pressed) {
        WALK(walk.hold(view_key));
    }
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot_until(*run.game, run.folder.path(), shown, &why);
    if (c.pressed) {
        WALK(walk.release(view_key));
    }
    ASSERT_TRUE(shot) << why << "\n" << run.log();
    EXPECT_TRUE(shown(*shot)) << c.name;
    EXPECT_LE(yellow_count(*shot, over_the_road), stray_pixels) << "the car's paint across the road ahead in the " << c.name;
    if (c.roof) {
        EXPECT_GE(yellow_count(*shot, under_the_eye), roof_shown) << "no roof under the eye in the " << c.name;
    }
    for (const PictureRect& side : beside_the_road)
        EXPECT_GE(grass_count(*shot, side), grass_shown) << "the " << c.name << "'s eye lies on the road";
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// From the bumper view (0) the key gives the bonnet view (1), from it the driver's (2); the
// dashboard view (3) kept as the start view.
INSTANTIATE_TEST_SUITE_P(Views, CarViewsWalk,
                         ::testing::Values(ViewCase{"bonnet view", "Bonnet", 0, true, true}, ViewCase{"driver's view", "Driver", 1, true, false},
                                           ViewCase{"dashboard view", "Dashboard", 3, false, false}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.id); });

}  // namespace car_views_walk_test
}  // namespace zelk::test
