// The HUD over a launched race: the demo folder's first player shows the HUD (its HUD bits built
// from its display switches), so the overlay pass paints the panel's pieces from the HUD sheets
// over the views, and the kept frame shows them where the panel lies. The same race for a player
// whose HUD bits are 0 shows none of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "zelk/test/hud_sheets.hpp"

namespace zelk::test {
namespace {

// The panel pieces' boxes on the 800 x 600 screen.
const std::vector<Box> panel = [] {
    std::vector<Box> boxes;
    for (const HudPiece& p : hud_panel) boxes.push_back({p.piece, p.x0, p.y0, p.x1, p.y1});
    return boxes;
}();

// The share of the box's pixels that show the HUD sheets' face.
double sheet_share(const Frame& frame, const Box& box) {
    return share_in(frame, box, hud_face);
}

TEST(WholeRaceHud, ThePanelIsPaintedFromTheHudSheetsWhereItLies) {
    const Frame frame = race_frame(std::nullopt);
    for (const Box& box : panel) EXPECT_GT(sheet_share(frame, box), 0.3) << box.piece;
    // The sky over the view's middle, clear of every piece, shows none of the sheets. (The car in
    // the middle is left out: its edges, filtered against the road, may fall on the face's line.)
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
