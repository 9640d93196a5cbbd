/*
 * Draws a button as a row of glyphs: a sprite list supplies the caps and middle piece, and the
 * layout decides where the row starts and which way it runs. Both directions fill the width with
 * whole 32-pixel pieces and let the last one overlap when the width does not divide evenly. The x
 * where the row ended goes back to the caller, which may store it as the menus' cursor.
 */
#include "screens/menu_items/buttons.hpp"

#include "fatal/refuse.hpp"
#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens::buttons {

const std::array<SpriteList, 16> sprite_lists{{
    {10, 12, 10, 12, 11}, {10, 12, 15, 16, 11}, {10, 12, 15, 14, 11}, {10, 12, 13, 16, 11},
    {10, 12, 10, 14, 11}, {10, 12, 13, 12, 11}, {10, 12, 15, 12, 11}, {10, 12, 10, 16, 11},
    {17, 19, 17, 19, 18}, {17, 19, 22, 23, 18}, {17, 19, 22, 21, 18}, {17, 19, 20, 23, 18},
    {17, 19, 17, 21, 18}, {17, 19, 20, 19, 18}, {17, 19, 22, 19, 18}, {17, 19, 17, 23, 18},
}};

namespace {

Error zero_width() {
    return Error::fatal(zero_width_code, "");
}

// Right cap at x, the middles leftwards over W pixels, the left cap 34 pixels left of the run's
// start. Gives the left cap's x.
Result<std::int32_t> draw_row_leftwards(DrawContext& context, const ButtonGlyphs& glyphs, std::uint32_t width,
                                        std::int32_t x, std::int32_t y) {
    ZELK_TRY(draw_glyph_at(context, glyphs.right, x, y));
    // The right cap is already drawn when a zero width fails.
    if (width == 0) return zero_width();
    std::int32_t run = x;
    for (std::uint32_t k = 0; k < width / 32; ++k) {
        run -= middle_step;
        ZELK_TRY(draw_glyph_at(context, glyphs.middle, run, y));
    }
    if (width % 32 != 0) {
        // Measured from x, not from the last piece: a width of 80 puts middles at x - 32, x - 64
        // and x - 80, and the left cap at x - 114.
        run = x - static_cast<std::int32_t>(width);
        ZELK_TRY(draw_glyph_at(context, glyphs.middle, run, y));
    }
    const std::int32_t left = run - cap_step;
    ZELK_TRY(draw_glyph_at(context, glyphs.left, left, y));
    return left;
}

}  // namespace

Result<std::int32_t> draw_row(DrawContext& context, const ButtonGlyphs& glyphs, std::uint32_t width, std::int32_t x,
                              std::int32_t y) {
    ZELK_TRY(draw_glyph_at(context, glyphs.left, x, y));
    x += cap_step;
    if (width == 0) return zero_width();
    for (std::uint32_t k = 0; k < width / 32; ++k) {
        ZELK_TRY(draw_glyph_at(context, glyphs.middle, x, y));
        x += middle_step;
    }
    if (width % 32 != 0) {
        // Steps back so the extra piece ends exactly at the width: for 80 from x 0, middles at 34,
        // 66 and 82, right cap at 114.
        x += static_cast<std::int32_t>(width % 32) - middle_step;
        ZELK_TRY(draw_glyph_at(context, glyphs.middle, x, y));
        x += middle_step;
    }
    ZELK_TRY(draw_glyph_at(context, glyphs.right, x, y));
    return x;
}

Status draw_button(menu::MenuOwner& menus, const ButtonSprites& set, std::uint32_t width, std::int32_t x,
                   std::int32_t y, std::int32_t layout, const menu::ItemDecoration& sprites, DrawContext& context) {
    if (sprites.kind == 0 && sprites.glyph == 0) return Error::bad_input(std::string(no_sprites));
    if (sprites.kind != 1) return Error::bad_input(std::string(sprites_at_no_list));
    if (sprites.frame_style >= sprite_lists.size()) fatal::refuse("screens::buttons::draw_button", "a sprite list past 15");
    const SpriteList& list = sprite_lists[sprites.frame_style];
    const ButtonGlyphs glyphs{list[set.left_column], list[set.right_column], list[4]};
    // Stored before drawing, so a failed draw leaves the cursor at the button's given position.
    if (set.remember) {
        auto store = menus.draw_store.write();
        store->cursor_x = x;
        store->cursor_y = y;
    }
    Result<std::int32_t> ended = 0;
    switch (layout) {
    case static_cast<std::int32_t>(Layout::Centred):
        // Centres the middle run, not the caps: width 80 at x 400 starts the left cap at 326 and
        // the run at 360.
        ended = draw_row(context, glyphs, width, x - static_cast<std::int32_t>(width / 2) - cap_step, y);
        break;
    case static_cast<std::int32_t>(Layout::FromLeft): ended = draw_row(context, glyphs, width, x, y); break;
    case static_cast<std::int32_t>(Layout::FromRight): ended = draw_row_leftwards(context, glyphs, width, x, y); break;
    default: return Error::fatal(set.align_code, std::string(invalid_align));
    }
    if (!ended) return ended.error();
    // The cursor's x moves on to the last cap drawn, the left one for FromRight; its y stays.
    if (set.remember) menus.draw_store.write()->cursor_x = *ended;
    return ok();
}

}  // namespace zelk::screens::buttons
