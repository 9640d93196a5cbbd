// The boxed labels of the network screens: a label in a box of the lobby glyphs (left cap, middle
// pieces, right cap), lit while its item is highlighted, and the leave item in the bottom right.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

inline constexpr std::uint32_t glyph_left_cap = 17, glyph_middle = 18, glyph_right_cap = 19;
// The caps of the highlighted item's box: it stands out as a menu's lit item does, also in the
// blink's unlit phase, when its label is drawn plain.
inline constexpr std::uint32_t glyph_lit_left_cap = 20, glyph_lit_right_cap = 21;
inline constexpr std::uint32_t measure_slot = 20;
inline constexpr strings::TextId leave_text = 367;
inline constexpr std::uint32_t leave_item = 6;
inline constexpr std::string_view leave_without_width = "a last item of no width: the frame's loop never ends";

struct LabelBox {
    strings::TextId label = 0;
    bool right_aligned = false;
    bool marked = false;
    std::int32_t x = 0, y = 0;
    std::uint32_t item = 0;
};

// Draws the box (lit caps while its item is highlighted) and its label; gives the label's
// measured width.
Result<std::int32_t> draw_label_box(NetScreen& screen, InlineSection<gfx::TextEdit>& edit, const LabelBox& box);

// Moves the pen 34 pixels left and draws the glyph there on the leave item's line.
Status draw_button_piece(NetScreen& screen, std::int32_t& pen_x, std::uint32_t glyph);
Status draw_leave_label(NetScreen& screen, std::int32_t x);
// The whole leave item: its box from x 785 leftwards and its label.
Status draw_leave_item(NetScreen& screen);

}  // namespace zelk::menu::net_screens
