// The demo folder's replay viewer panel sheet as the viewer cuts it: every item's picture (the
// mirrored ones read backwards) is a sign of its own, light ink on a dark plate, so that the
// panel's white, grey and lit colours tell the items apart; and the places the layout diagrams
// and the camera badges cut their pieces from hold what those pieces need (a view's fill, a
// divider's ink, a badge's dark ground).
#include <gtest/gtest.h>

#include <set>

#include "race/viewer/viewer_items.hpp"
#include "zelk/demo/panel_pictures.hpp"
#include "zelk/demo/panel_sheet.hpp"
#include "zelk/test/pcx_colours.hpp"

namespace zelk::test {
namespace viewer_panel_sheet_test {

using Rows = std::vector<std::vector<std::uint32_t>>;
using race::viewer::PictureEntry;

std::uint32_t brightness(std::uint32_t rgb) { return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3; }

// The picture's texels as the panel draws it: a negative width reads its place right to left.
std::vector<std::uint32_t> cut(const Rows& sheet, const PictureEntry& entry) {
    std::vector<std::uint32_t> texels;
    const int width = std::abs(entry[2]);
    for (int y = 0; y < entry[3]; ++y)
        for (int x = 0; x < width; ++x)
            texels.push_back(sheet[entry[1] + y][entry[2] < 0 ? entry[0] - 1 - x : entry[0] + x]);
    return texels;
}

TEST(DemoViewerPanel, EveryFixedItemShowsASignOfItsOwnInLightInkOnADarkPlate) {
    const Rows sheet = colour_rows(viewer_panel_sheet());
    race::replay_v2::ReplayCell cell;
    const race::viewer::CameraKindOf no_layouts = [](std::uint8_t) { return race::viewer::LayoutKind{}; };
    const std::set<std::uint32_t> switches{14, 15, 16, 24}, camera_buttons{13, 25, 26, 27};
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> pictures;
    for (std::uint32_t item = 0; item < race::viewer::item_count; ++item) {
        if (switches.contains(item)) continue;
        const Result<PictureEntry> entry = race::viewer::viewer_item(cell, item, no_layouts);
        ASSERT_TRUE(entry.ok()) << item;
        std::vector<std::uint32_t> texels = cut(sheet, *entry);
        std::size_t ink = 0, dark = 0, keyed = 0;
        for (const std::uint32_t texel : texels) {
            if (texel == 0xFF00FF) ++keyed;
            else if (brightness(texel) >= 0xE0) ++ink;
            else if (brightness(texel) < 0x30) ++dark;
        }
        SCOPED_TRACE(item);
        EXPECT_GT(ink, texels.size() / 20) << "a sign is drawn";
        EXPECT_GT(dark, texels.size() / 4) << "on a dark plate";
        EXPECT_LT(keyed, texels.size() / 10) << "the plate fills the item's place but its rounded corners";
        pictures.emplace_back(item, std::move(texels));
    }
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            const bool both_cameras = camera_buttons.contains(pictures[a].first) && camera_buttons.contains(pictures[b].first);
            if (both_cameras) continue;
            EXPECT_NE(pictures[a].second, pictures[b].second) << "items " << pictures[a].first << " and " << pictures[b].first;
        }
    }
}

TEST(DemoViewerPanel, TheDiagramsAndBadgesCutTheirPiecesFromWhatTheyNeed) {
    const Rows sheet = colour_rows(viewer_panel_sheet());
    // The option pictures of the layout diagrams (item 15's pictures 0 to 3) and the two camera
    // button pictures, by their sheet places.
    const std::array<int, 2> single{0, 96}, rows{96, 96}, columns{144, 96}, camera_even{144, 48}, camera_odd{192, 192};
    struct Cut {
        const char* what;
        std::array<int, 2> picture;
        std::array<int, 4> source;
        std::uint32_t colour;
    };
    const Cut cuts[] = {
        {"the single view's fill", single, {32, 10, 4, 4}, demo::panel_view_fill},
        {"the upper view's fill", rows, {36, 10, 4, 4}, demo::panel_view_fill},
        {"the lower view's fill", rows, {36, 28, 4, 4}, demo::panel_view_fill},
        {"the left view's fill", columns, {4, 10, 4, 4}, demo::panel_view_fill},
        {"the right view's fill", columns, {36, 10, 4, 4}, demo::panel_view_fill},
        {"the rows' divider", rows, {10, 22, 4, 3}, demo::panel_sign_ink},
        {"the columns' divider", columns, {24, 12, 1, 4}, demo::panel_sign_ink},
        {"the badge of buttons 0 and 2", camera_even, {40, 14, 3, 3}, demo::panel_plate},
        {"the badge of buttons 1 and 3", camera_odd, {43, 13, 2, 2}, demo::panel_plate},
    };
    for (const Cut& one : cuts) {
        SCOPED_TRACE(one.what);
        for (int y = 0; y < one.source[3]; ++y)
            for (int x = 0; x < one.source[2]; ++x)
                EXPECT_EQ(sheet[one.picture[1] + one.source[1] + y][one.picture[0] + one.source[0] + x], one.colour)
                    << x << ", " << y;
    }
}

}  // namespace viewer_panel_sheet_test
}  // namespace zelk::test
