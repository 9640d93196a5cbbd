// The viewer screen's command panel over the race frame: the 28 items' pictures centred across
// their cells in their colours with their camera-byte pictures, the render button, and the time
// bar with its marked part, the marks and the position; and the camera numbers drawn over the
// camera items on the screen itself.
#pragma once

#include <array>
#include <cstdint>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/notices/notice_text.hpp"
#include "menu/replay_viewer/list_marks.hpp"
#include "race/viewer/panel_texture.hpp"
#include "race/viewer/viewer_items.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::int32_t item_side = 48;
inline constexpr std::int32_t render_button_centre = 400, render_button_top = 179;

// The colour of each item and of the render button this frame.
struct PanelColours {
    std::array<std::uint32_t, race::viewer::item_count> items{};
    std::uint32_t render_button = 0;
};

// Item i's cell in the 800 x 600 layout (x, y; 48 x 48), or "a viewer item past the 28".
Result<std::array<std::int32_t, 2>> item_cell(std::uint32_t item);
// Where a picture of the entry lies, centred across the item's cell: x, y, width, height.
Result<race::viewer::Rect> item_picture_place(std::uint32_t item, const race::viewer::PictureEntry& entry);

// The panel, after the frame and before the strip: its draw states, the items, the render button
// and the time bar. Nothing without the panel sheet's texture.
Status draw_viewer_panel(race::replay_v2::ReplayCell& cell, const ItemMarks& marks, const PanelColours& colours,
                         race::viewer::PanelPieces& pieces, const race::viewer::CameraKindOf& camera_kind);

// The 800 x 600 layout on the screen: its scale and the offset across.
struct LayoutScale {
    float scale = 1, offset = 0;
};
LayoutScale layout_scale(std::int32_t width, std::int32_t height);

// Where each camera number goes and its digit, in screen pixels.
struct ItemNumber {
    std::uint8_t digit = 0;
    float x = 0, y = 0;
};
Result<std::vector<ItemNumber>> item_numbers(race::replay_v2::ReplayCell& cell, const ItemMarks& marks,
                                             const race::viewer::CameraKindOf& camera_kind, LayoutScale scale);

// The camera numbers over the camera items, each digit's stamp placed so that the weighted centre
// of its drawn pixels falls on its point, on the locked screen.
Status draw_item_numbers(race::replay_v2::ReplayCell& cell, const ItemMarks& marks,
                         const race::viewer::CameraKindOf& camera_kind, gfx::GfxOwner& gfx, const gfx::Typeface& face,
                         const gfx::NoticeScreen& screen);

}  // namespace zelk::menu::replay_viewer
