// The box with text 510 in the middle of the screen that the level and start screens show, drawn
// directly on the screen's picture, and when those screens show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "gfx/draw2d/rect.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view box_on_odd_surface = "a message box on a surface of neither 16 nor 32 bits";
inline constexpr std::string_view lock_past_table = "a stage's lock past the table";
inline constexpr std::uint32_t message_box_text = 510;
inline constexpr std::uint32_t box_fill_colour = 1, box_outline_colour = 10;
inline constexpr std::uint32_t box_measure_typeface = 36, box_text_typeface = 43;

// The screen picture the box goes on: its size and depth, and its fill and outline in a palette
// colour.
struct BoxCanvas {
    std::uint32_t width = 0, height = 0, bits = 0;
    std::function<Status(const gfx::Rect&, std::uint32_t colour)> fill;
    std::function<void(const gfx::Rect&, std::uint32_t colour)> outline;
};
// The owner's locked surface as a canvas.
BoxCanvas owner_canvas(gfx::GfxOwner& gfx);

// Nothing when not shown. Else text 510 measured in typeface 36, a box 50 wider and 25 higher
// centred on the canvas, filled in colour 1 and outlined in colour 10, and the text in typeface
// 43 at the canvas's middle column, centred on its line height.
Status draw_message_box(DrawContext& context, BoxCanvas& canvas, bool shown);

// The level screen's box: none under cheat bit 0; item 0 shows it, 1 and 7 none, 2..9 while level
// item - 2 is not unlocked (`unlocked(level)`); any other item refuses "a stage's lock past the
// table".
Result<bool> locked_level_box_shown(std::uint32_t cheat_bits, std::uint32_t item,
                                    const std::function<bool(std::uint32_t level)>& unlocked);
// The start screen's box: none under cheat bit 17; shown on item 3 while the stage record's first
// word is not 1.
bool start_box_shown(std::uint32_t cheat_bits, std::uint32_t stage_word, std::uint32_t item);

}  // namespace zelk::screens
