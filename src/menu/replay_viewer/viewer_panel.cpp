/*
 * Draws the command panel in 800 x 600 layout units through PanelPieces, and the camera numbers
 * separately in screen pixels. Both start from item_cell and item_picture_place, so a number
 * follows its item's picture, and both skip the same hidden items through item_shown. The panel's
 * texture and draw states are set before its pieces are drawn, with the time bar last. For the
 * numbers, layout_scale gives the scale, item_numbers the points, and stamp_centre the shift that
 * puts each digit on its point. The first failed step ends the drawing with its error.
 */
#include "menu/replay_viewer/viewer_panel.hpp"

#include <cstdlib>
#include <string>

#include "gfx/notices/text_row.hpp"
#include "menu/replay_viewer/viewer_bar.hpp"
#include "race/viewer/layout_diagram.hpp"
#include "race/viewer/viewer_screen.hpp"

namespace zelk::menu::replay_viewer {
namespace {

namespace screen_store = race::viewer_screen_store;
using race::viewer::PictureEntry;
using race::viewer::Rect;

// The shared draw states the panel is drawn with: texture colours modulated by the vertex colour,
// blended by their alpha, clamped, filtered.
constexpr std::array<std::array<std::uint32_t, 2>, 8> panel_states{
    {{21, 2}, {28, 0}, {19, 5}, {20, 6}, {27, 1}, {3, 3}, {17, 2}, {18, 2}}};
constexpr std::uint32_t first_hidden_item = 26;
constexpr std::size_t bar_rectangle = 5;

// Only the items from 26 on can be hidden, by item_off in their mark; the earlier ones are drawn
// whatever their mark says.
bool item_shown(const ItemMarks& marks, std::uint32_t item) {
    return item < first_hidden_item || (marks[item] & item_off) == 0;
}

// A camera-byte picture of an item: kind 0 is cut from the item's own picture, kind 1 from an
// option picture; its target lies relative to the item's picture.
Status draw_overlay_part(screen_store::ScreenRecord& record, race::viewer::PanelPieces& pieces,
                         const race::viewer::OverlayPart& part, const PictureEntry& own, const Rect& place,
                         std::uint32_t colour) {
    PictureEntry from = own;
    if (part.kind == 1) {
        // Option pictures are numbered 0 to 6, and a larger number from the camera byte is refused
        // before the look-up.
        if (part.picture >= 7) return Error::bad_input(std::string(race::viewer::camera_byte_past_pictures));
        from = ZELK_TRY(race::viewer::option_picture(record, part.picture));
    }
    // The part's source offset is added to the corner of the chosen picture, but the size is the
    // part's own. The target works the same way from the item's place: with a place at (10, 57),
    // an offset of (4, 6) lands at (14, 63).
    const Rect source{from[0] + part.source[0], from[1] + part.source[1], part.source[2], part.source[3]};
    const Rect target{place[0] + part.target[0], place[1] + part.target[1], part.target[2], part.target[3]};
    return pieces.draw_centred_piece(record, source, target, colour);
}

Status draw_items(race::replay_v2::ReplayCell& cell, const ItemMarks& marks, const PanelColours& colours,
                  race::viewer::PanelPieces& pieces, const race::viewer::CameraKindOf& camera_kind) {
    screen_store::ScreenRecord& record = screen_store::screen_record(cell);
    for (std::uint32_t item = 0; item < race::viewer::item_count; ++item) {
        if (!item_shown(marks, item)) continue;
        const PictureEntry entry = ZELK_TRY(race::viewer::viewer_item(cell, item, camera_kind));
        const Rect place = ZELK_TRY(item_picture_place(item, entry));
        ZELK_TRY(pieces.draw_centred_piece(record, entry, place, colours.items[item]));
        const race::viewer::ItemOverlay overlay = ZELK_TRY(race::viewer::item_overlay(cell, item, camera_kind));
        // The overlay parts come after the item's own picture so that they lie on top of it, and
        // they share its colour.
        for (const race::viewer::OverlayPart& part : overlay.parts)
            ZELK_TRY(draw_overlay_part(record, pieces, part, entry, place, colours.items[item]));
    }
    const PictureEntry button = ZELK_TRY(race::viewer::render_button_picture(record));
    // A picture's width can be negative, so the target uses its absolute value while the source
    // entry keeps its sign. A width of 120 puts the left edge at 400 - 60 = 340.
    const Rect place{render_button_centre - std::abs(button[2]) / 2, render_button_top, std::abs(button[2]), button[3]};
    return pieces.draw_centred_piece(record, button, place, colours.render_button);
}

// The bar, and with a length the marked part, the marks, the position and the rows below.
Status draw_time_bar(race::replay_v2::ReplayCell& cell, race::viewer::PanelPieces& pieces) {
    using draw_calls::fans::BarPiece;
    screen_store::ScreenRecord& record = screen_store::screen_record(cell);
    ZELK_TRY(pieces.draw_bar_piece(record, BarPiece{0}, colour_white));
    const std::uint32_t length = cell.tail_head[2];
    // Without a length there is nothing to place along the bar, so the empty bar is all that is
    // drawn and bar_positions is not called.
    if (length == 0) return ok();
    const PictureEntry bar = ZELK_TRY(race::viewer::placement_at(record, screen_store::panel_rectangles + 16 * bar_rectangle));
    const std::int32_t x = bar[0];
    const auto width = static_cast<std::uint32_t>(bar[2]);
    const BarPositions at = ZELK_TRY(bar_positions(cell.viewer.mark_in, cell.viewer.mark_out, cell.current_block,
                                                   cell.frame_in_block, width, length));
    // Made signed so that the sums below can go left of zero: with the bar at x 4 and the position
    // at offset 0, its piece starts at -8.
    const auto offset = [](const BarOffset& o) { return static_cast<std::int32_t>(o.offset); };
    // The marked part runs from the first mark to the second: with the bar at x 50 and marks at 40
    // and 100, it starts at 90 and is 60 wide.
    ZELK_TRY(pieces.draw_bar_piece(record, BarPiece{1, x + offset(at.mark_1), offset(at.mark_2) - offset(at.mark_1)},
                                   colour_green));
    for (const BarOffset& mark : {at.mark_1, at.mark_2})
        ZELK_TRY(pieces.draw_bar_piece(record, BarPiece{2, x + offset(mark) - 2, std::nullopt}, colour_white));
    // Drawn after the marks, so the position covers a mark at the same place.
    ZELK_TRY(pieces.draw_bar_piece(record, BarPiece{3, x + offset(at.position) - 12, std::nullopt}, colour_white));
    for (const std::uint32_t piece : {4u, 6u, 5u, 7u}) ZELK_TRY(pieces.draw_bar_piece(record, BarPiece{piece}, colour_white));
    return ok();
}

// The weighted centre of a stamp's drawn pixels, each weighing its brightness.
std::array<float, 2> stamp_centre(const gfx::NoticePicture& stamp) {
    double weight = 0, x = 0, y = 0;
    for (std::int32_t row = 0; row < stamp.height; ++row) {
        for (std::int32_t column = 0; column < stamp.width; ++column) {
            const double w = gfx::notice_brightness(stamp, column, row);
            weight += w;
            // The half counts a pixel at its middle, so a single bright pixel in column 3 gives a
            // centre of 3.5.
            x += w * (column + 0.5);
            y += w * (row + 0.5);
        }
    }
    // A stamp with no bright pixel would divide by zero below, so its geometric middle is used
    // instead.
    if (weight == 0) return {stamp.width * 0.5f, stamp.height * 0.5f};
    return {static_cast<float>(x / weight), static_cast<float>(y / weight)};
}

}  // namespace

Result<std::array<std::int32_t, 2>> item_cell(std::uint32_t item) {
    if (item >= race::viewer::item_count) return Error::bad_input(std::string(race::viewer::item_past_list));
    const auto i = static_cast<std::int32_t>(item);
    // Cells are 48 wide and 61 apart. Item 5 and item 18, which is column 5 of the second row,
    // both start at 10 + 305 = 315, and item 26 is given the same x below them; items 7, 20 and 27
    // line up at 437 in the same way.
    if (item < 13) return std::array<std::int32_t, 2>{10 + 61 * i, 57};
    if (item < 26) return std::array<std::int32_t, 2>{10 + 61 * (i - 13), 118};
    return std::array<std::int32_t, 2>{item == 26 ? 315 : 437, 179};
}

Result<Rect> item_picture_place(std::uint32_t item, const PictureEntry& entry) {
    const std::array<std::int32_t, 2> at = ZELK_TRY(item_cell(item));
    const std::int32_t width = std::abs(entry[2]);
    // Only the across direction is centred; the top stays at the cell's top. A width of 40 moves
    // the picture 4 right, and a width of 60 moves it 6 left, so it sticks out equally on both
    // sides.
    return Rect{at[0] + (item_side - width) / 2, at[1], width, entry[3]};
}

Status draw_viewer_panel(race::replay_v2::ReplayCell& cell, const ItemMarks& marks, const PanelColours& colours,
                         race::viewer::PanelPieces& pieces, const race::viewer::CameraKindOf& camera_kind) {
    if (cell.viewer.sheet_card == 0xFFFFFFFF) return ok();
    pieces.note_card_texture(cell.viewer.sheet_card);
    for (const auto& [number, value] : panel_states) pieces.set_state(number, value);
    ZELK_TRY(draw_items(cell, marks, colours, pieces, camera_kind));
    return draw_time_bar(cell, pieces);
}

LayoutScale layout_scale(std::int32_t width, std::int32_t height) {
    // Compares the screen's shape with 4:3 by whole-number products, in 64 bits so that they
    // cannot overflow. A 1920 x 1080 screen is wider, so the scale is 1080 / 600 = 1.8 and the
    // offset (1920 - 1440) / 2 = 240. A 1280 x 1024 screen is not, so the width sets the scale at
    // 1.6 and any spare height is left at the bottom.
    if (std::int64_t{height} * 4 < std::int64_t{width} * 3) {
        const float scale = static_cast<float>(height) / 600.0f;
        return {scale, (static_cast<float>(width) - 800.0f * scale) / 2.0f};
    }
    return {static_cast<float>(width) / 800.0f, 0};
}

Result<std::vector<ItemNumber>> item_numbers(race::replay_v2::ReplayCell& cell, const ItemMarks& marks,
                                             const race::viewer::CameraKindOf& camera_kind, LayoutScale scale) {
    std::vector<ItemNumber> numbers;
    for (std::uint32_t item = 0; item < race::viewer::item_count; ++item) {
        if (!item_shown(marks, item)) continue;
        const race::viewer::ItemOverlay overlay = ZELK_TRY(race::viewer::item_overlay(cell, item, camera_kind));
        if (overlay.labels.empty()) continue;
        const PictureEntry entry = ZELK_TRY(race::viewer::viewer_item(cell, item, camera_kind));
        const Rect place = ZELK_TRY(item_picture_place(item, entry));
        for (const race::viewer::OverlayLabel& label : overlay.labels) {
            // A label's point is relative to its item's picture, so the place is added before
            // scaling. At scale 1.8 and offset 240, a label at 20 on a picture at 10 goes to 30 *
            // 1.8 + 240 + 0.5 = 294.5.
            numbers.push_back({label.number, (label.x + static_cast<float>(place[0])) * scale.scale + scale.offset + 0.5f,
                               (label.y + static_cast<float>(place[1])) * scale.scale + 0.5f});
        }
    }
    return numbers;
}

Status draw_item_numbers(race::replay_v2::ReplayCell& cell, const ItemMarks& marks,
                         const race::viewer::CameraKindOf& camera_kind, gfx::GfxOwner& gfx, const gfx::Typeface& face,
                         const gfx::NoticeScreen& screen) {
    const LayoutScale scale = layout_scale(screen.width, screen.height);
    const std::vector<ItemNumber> numbers = ZELK_TRY(item_numbers(cell, marks, camera_kind, scale));
    for (const ItemNumber& number : numbers) {
        // One character is drawn for each number, so 10 would show as 0.
        const std::string digit(1, static_cast<char>('0' + number.digit % 10));
        const std::optional<gfx::NoticePicture> stamp = gfx::text_stamp(gfx, face, gfx::text_bytes(digit));
        // A digit without a stamp is left out, and the others are still drawn.
        if (!stamp) continue;
        const std::array<float, 2> centre = stamp_centre(*stamp);
        // The centre is in stamp pixels and must be scaled before it is taken from the screen
        // point: a centre of 5 at scale 1.8 moves a point at 294.5 to a left edge of 285.5.
        const float x = number.x - centre[0] * scale.scale, y = number.y - centre[1] * scale.scale;
        // The casts cut off fractions of both the corner and the size, which together come to less
        // than 2 pixels for a corner on the screen, so the added 2 keeps the far edge inside. From
        // 285.5 with a scaled width of 18, the digit ends at 303.5 and the target at 285 + 20 =
        // 305.
        const gfx::NoticeRect target{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                     static_cast<std::int32_t>(stamp->width * scale.scale) + 2,
                                     static_cast<std::int32_t>(stamp->height * scale.scale) + 2};
        gfx::notice_text(screen, gfx, *stamp, {x, y, scale.scale, scale.scale}, target, 255, gfx::NoticeMode::Colour);
    }
    return ok();
}

}  // namespace zelk::menu::replay_viewer
