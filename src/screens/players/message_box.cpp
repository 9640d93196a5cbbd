/*
 * Draws a centred, framed text over the screen's surface and works out when it is wanted. The two
 * predicates only turn cheat bits and a menu item into a flag and touch no surface;
 * draw_message_box takes such a flag and does the drawing. Fill and outline go through the
 * canvas's callbacks, while the text goes through the context's sink, so both must lead to the
 * same picture.
 */
#include "screens/players/message_box.hpp"

#include "gfx/draw2d/screen_palette.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"

namespace zelk::screens {

// The size and depth are copied now, but the callbacks keep a reference to `gfx`: the canvas must
// not outlive it, and a later change of the lock does not reach the copied numbers.
BoxCanvas owner_canvas(gfx::GfxOwner& gfx) {
    const auto& lock = gfx.surface.lock;
    return {lock.width, lock.height, lock.bits,
            [&gfx](const gfx::Rect& box, std::uint32_t colour) {
                // Read at each call, so the fill uses the palette of that moment; the local array
                // must live until fill_rect returns, as PaletteRef only views it.
                const std::array<std::uint32_t, 256> words = gfx::screen_palette_words(gfx);
                return gfx::fill_rect(box, colour, gfx::PaletteRef{std::span<const std::uint32_t>(words), 0}, gfx);
            },
            [&gfx](const gfx::Rect& box, std::uint32_t colour) {
                const std::array<std::uint32_t, 256> words = gfx::screen_palette_words(gfx);
                gfx::draw_box(box, colour, gfx::PaletteRef{std::span<const std::uint32_t>(words), 0}, gfx);
            }};
}

Status draw_message_box(DrawContext& context, BoxCanvas& canvas, bool shown) {
    if (!shown) return ok();
    if (canvas.bits != 16 && canvas.bits != 32) return Error::bad_input(std::string(box_on_odd_surface));
    gfx::TypefaceTable& faces = context.sink.glyph_store_mut().typefaces;
    const gfx::TextMeasure measure = ZELK_TRY(gfx::text_id_width(
        context.texts, message_box_text, faces[box_measure_typeface], 0, context.game_text, context.sink));
    const auto w = static_cast<std::int32_t>(measure.widest), h = measure.y;
    const auto width = static_cast<std::int32_t>(canvas.width), height = static_cast<std::int32_t>(canvas.height);
    // On 640 by 480 a text 200 wide and 20 high gives a box at 195, 217 of 250 by 45.
    const gfx::Rect box{(width - (w + 50)) >> 1, (height - (h + 25)) >> 1, w + 50, h + 25};
    ZELK_TRY(canvas.fill(box, box_fill_colour));
    canvas.outline(box, box_outline_colour);
    const std::int32_t line = faces[box_text_typeface].line_step;
    ZELK_TRY(gfx::print_game_text_via(context.texts, message_box_text, false, box_text_typeface, width >> 1,
                                      ((height - line) >> 1) - 1, context.game_text, context.sink));
    return ok();
}

Result<bool> locked_level_box_shown(std::uint32_t cheat_bits, std::uint32_t item,
                                    const std::function<bool(std::uint32_t level)>& unlocked) {
    if ((cheat_bits & 1) != 0) return false;
    if (item == 0) return true;
    if (item == 1 || item == 7) return false;
    if (item > 9) return Error::bad_input(std::string(lock_past_table));
    // Items 0 and 1 have already returned, so the subtraction cannot wrap: item 2 asks for level 0
    // and item 9 for level 7.
    return !unlocked(item - 2);
}

bool start_box_shown(std::uint32_t cheat_bits, std::uint32_t stage_word, std::uint32_t item) {
    if ((cheat_bits >> 17 & 1) != 0) return false;
    return stage_word != 1 && item == 3;
}

}  // namespace zelk::screens
