// The HUD over a launched race: the demo folder's first player shows the HUD (its HUD bits built
// from its display switches), so the overlay pass paints the panel's pieces from the HUD sheets
// over the views, and the kept frame shows them where the panel lies. The same race for a player
// whose HUD bits are 0 shows none of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "kept_frame.hpp"

namespace zelk::test {
namespace {

// The HUD sheets' pictures are squares of two colours, palette entries 250 and 16 (sheet 1800) or
// 18 (sheet 1802); filtered texels lie between the two.
constexpr std::array<int, 3> sheet_pink{250, 5, 125}, sheet_green{17, 238, 8};
constexpr int colour_slack = 6;

// How far towards the sheets' green a pixel lies on the line from their pink, or none when it lies
// off that line.
std::optional<double> towards_green(const Rgb& rgb) {
    const double t = static_cast<double>(sheet_pink[0] - rgb[0]) / (sheet_pink[0] - sheet_green[0]);
    if (t < -0.05 || t > 1.05) return std::nullopt;
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(sheet_pink[c] + t * (sheet_green[c] - sheet_pink[c]) - rgb[c]) > colour_slack) return std::nullopt;
    return t;
}

// The panel pieces' boxes on the 800 x 600 screen (the HUD's reference size: placed as drawn).
constexpr Box panel[] = {
    {"the time block", 15, 50, 95, 90},
    {"the rev dial", 40, 445, 155, 560},
    {"the gear", 10, 535, 50, 590},
    {"the map", 648, 445, 762, 560},
};

// The share of the box's pixels that are the HUD sheets' green or lie nearer it than their pink
// (their pink alone could be a textured view's).
double sheet_share(const Frame& frame, const Box& box) {
    return share_in(frame, box, [](const Rgb& rgb) {
        const auto t = towards_green(rgb);
        return t && *t > 0.25;
    });
}

TEST(WholeRaceHud, ThePanelIsPaintedFromTheHudSheetsWhereItLies) {
    const Frame frame = race_frame(std::nullopt);
    for (const Box& box : panel) EXPECT_GT(sheet_share(frame, box), 0.3) << box.piece;
    // The sky over the view's middle, clear of every piece, shows none of the sheets. (The car in
    // the middle is left out: its edges, filtered against the road, may fall on the sheets' line.)
    EXPECT_EQ(sheet_share(frame, {"the sky over the view's middle", 300, 130, 500, 260}), 0.0);
}

TEST(WholeRaceHud, APlayerWhoseHudBitsAre0SeesNoPanel) {
    const Frame frame = race_frame("version = 2\n");
    for (const Box& box : panel) EXPECT_EQ(sheet_share(frame, box), 0.0) << box.piece;
}

// The display options' HUD box reaches the race: on a 1920 x 1080 screen (the desktop size the
// run is told, the race full-screen at it) the box "4:3" places the panel's pieces in the middle 1,440 columns, scaled by
// 1080 / 600 and moved 240 columns right, and nothing of them lies left of column 240. (The stage
// bar at the top, which ignores the box, is left out.)
TEST(WholeRaceHud, AFourByThreeBoxKeepsThePanelInTheMiddleOfAWideScreen) {
    const std::string options =
        "version = 2\n"
        "players.player_1 = {view = 4, hud_bits = -1, map_area = 1, rev_counter = 1, car_info = 1, "
        "message_display = 1, progress_bar = 1, driver_info = 1, pace_notes = 1}\n"
        "[display]\nmenu_mode = 3282946\nrace_mode = 3282946\nmipmapping = 0\nrace_size = [1920, 1080]\nhud_box = \"4:3\"\n"
        "window_mode = \"fullscreen\"\n";
    const Frame frame = race_frame(options, {"ZELK_DESKTOP_SIZE=1920x1080"}, 1920, 1080);
    constexpr double scale = 1080.0 / 600;
    for (const Box& box : panel) {
        const Box placed{box.piece, static_cast<int>(box.x0 * scale) + 240, static_cast<int>(box.y0 * scale),
                         static_cast<int>(box.x1 * scale) + 240, static_cast<int>(box.y1 * scale)};
        EXPECT_GT(sheet_share(frame, placed), 0.3) << box.piece;
    }
    EXPECT_EQ(sheet_share(frame, {"left of the box, under the stage bar", 0, 80, 240, 1080}), 0.0);
}

}  // namespace
}  // namespace zelk::test
