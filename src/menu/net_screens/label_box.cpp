/*
 * Draws boxed labels from glyphs, sizing each box by its label's measured width. General boxes are
 * laid out from the left; the leave item is built from its fixed right edge with a pen that moves
 * left.
 */
#include "menu/net_screens/label_box.hpp"

#include "menu/list_state/list_step.hpp"
#include "net/store.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::uint32_t label_slot = 27, lit_label_slot = 21, marked_label_slot = 33;
constexpr std::uint32_t leave_slot = 29, lit_leave_slot = 23;
constexpr std::int32_t leave_line = 541, leave_right = 785, cap_width = 34, piece_width = 32;

}  // namespace

Result<std::int32_t> draw_label_box(NetScreen& screen, InlineSection<gfx::TextEdit>& edit, const LabelBox& box) {
    const std::int32_t w = ZELK_TRY(screen.port.text_id_width(box.label, measure_slot));
    // Rounds up, with at least one piece: a width of 70 takes three, 96 pixels. The right cap is
    // placed by the width, not the pieces, and is drawn last, over the surplus.
    const std::int32_t pieces = std::max((w + 31) / 32, 1);
    const std::int32_t left = box.right_aligned ? box.x - (w + 2 * cap_width) : box.x - (w / 2 + cap_width);
    // The label's x is the box's middle either way. Right-aligned at 785 with width 70, the box
    // starts at 647 and its middle is 716.
    const std::int32_t label_x = box.right_aligned ? box.x - (w / 2 + cap_width) : box.x;
    const ListState list = *screen.list.read();
    const bool highlighted = list.highlight_on && list.highlighted == box.item;
    ZELK_TRY(screen.port.draw_glyph(highlighted ? glyph_lit_left_cap : glyph_left_cap, left, box.y));
    for (std::int32_t k = 0; k < pieces; ++k)
        ZELK_TRY(screen.port.draw_glyph(glyph_middle, left + cap_width + k * piece_width, box.y));
    ZELK_TRY(screen.port.draw_glyph(highlighted ? glyph_lit_right_cap : glyph_right_cap, left + cap_width + w, box.y));

    std::uint32_t slot = label_slot;
    if (highlighted) {
        const gfx::TextEdit& editing = *edit.read();
        if ((editing.active != 0 && editing.row == box.item) || list_state::blink_lit(list)) slot = lit_label_slot;
    }
    // Comes last, so a marked label keeps its own slot even while lit.
    if (box.marked) slot = marked_label_slot;
    ZELK_TRY(screen.port.print_game_text(box.label, slot, label_x, box.y));
    return w;
}

Status draw_button_piece(NetScreen& screen, std::int32_t& pen_x, std::uint32_t glyph) {
    // The pen moves before drawing, so it ends at the glyph's left edge, ready for the next piece.
    pen_x -= cap_width;
    return screen.port.draw_glyph(glyph, pen_x, leave_line);
}

Status draw_leave_label(NetScreen& screen, std::int32_t x) {
    std::uint32_t slot = leave_slot;
    const ListState list = *screen.list.read();
    if (list.highlight_on && list.highlighted == leave_item) {
        const gfx::TextEdit& editing = *screen.store.text_edit_a.read();
        const bool editing_leave = editing.active != 0 && editing.row == leave_item;
        if (list_state::blink_lit(list) || editing_leave) slot = lit_leave_slot;
    }
    return screen.port.print_game_text(leave_text, slot, x, leave_line);
}

Status draw_leave_item(NetScreen& screen) {
    const std::int32_t w = ZELK_TRY(screen.port.text_id_width(leave_text, measure_slot));
    const std::int32_t pieces = (w + 31) / 32;
    if (pieces <= 0) return Error::bad_input(std::string(leave_without_width));
    std::int32_t pen = leave_right;
    ZELK_TRY(draw_button_piece(screen, pen, glyph_right_cap));
    for (std::int32_t k = 0; k < pieces; ++k) {
        pen -= piece_width;
        ZELK_TRY(screen.port.draw_glyph(glyph_middle, pen, leave_line));
    }
    ZELK_TRY(draw_button_piece(screen, pen, glyph_left_cap));
    // Half of what the box has beyond the label: for width 70 the box is 96 + 68 = 164, the margin
    // 47 and x 738.
    return draw_leave_label(screen, leave_right - (piece_width * pieces - w + 68) / 2);
}

}  // namespace zelk::menu::net_screens
