/*
 * Writes the highlighted item's caption to its store, measures it, lays a box of glyph pieces from
 * left to right to fit, then blends the palette by the time since the stored key time and draws
 * the caption. The group and the highlight pick the caption's id; a group without captions draws
 * nothing and is no error. The draw-work store keeps the left end's x first and the right end's x
 * at last.
 */
#include "screens/caption_box/caption_box.hpp"

#include <optional>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/fonts/blend_palette.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "screens/stages/step_helpers.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t box_left = 15, box_middle = 11, box_right = 16;

std::optional<std::uint32_t> caption_group_start(std::uint8_t group) {
    constexpr std::uint32_t starts[] = {0, 6, 29, 36, 40, 44, 52};
    if (group == 21) return 88;
    if (group < std::size(starts)) return starts[group];
    return std::nullopt;
}

Status write_caption(DrawContext& context, menu::MenuOwner& menus, std::uint32_t id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(context.texts, text, static_cast<strings::TextId>(id)));
    if (text.size() > 255) return Error::bad_input(std::string(caption_past_place));
    text.push_back('\0');
    return menus.text_buffers.caption.write_at(0, text, "the caption");
}

}  // namespace

Status draw_highlighted_caption(DrawContext& context, menu::MenuOwner& menus, std::uint32_t now,
                                const gfx::PixelLayout& screen, std::uint32_t blend_mode) {
    const std::optional<std::uint32_t> start = caption_group_start(menus.carousel_store.read()->caption_group);
    if (!start) return ok();
    const std::uint32_t highlighted = menus.loop_store.read()->current_value;
    const auto& ids = menus.captions_store.read()->caption_ids;
    // The highlight counts from 1, so group 2 and item 3 give 29 + 3 - 1 = 31. Zero is tested
    // first, as taking 1 from it could wrap.
    if (highlighted == 0 || highlighted > 32 || *start + highlighted - 1 >= ids.size())
        return Error::bad_input(std::string(highlight_outside_captions));
    ZELK_TRY(write_caption(context, menus, menus.captions_store.read()->caption_ids[*start + highlighted - 1]));
    // Unsigned subtraction keeps the age right when the millisecond clock wraps past zero.
    const std::uint32_t age = now - menus.champ_store.read()->key_time;

    // Measured in a copy of the caption's typeface: the drawing state's own stays as it was.
    gfx::Typeface face = context.sink.glyph_store().typefaces[gfx::spare_typeface];
    face.alignment = gfx::align_measure;
    const gfx::TextMeasure measure =
        ZELK_TRY(gfx::text_id_width(context.texts, caption_made_text, face, 0, context.game_text, context.sink));
    // A measured width of 100 gives 112: the left piece at 317, middles at 351, 383 and 415, one
    // more at 431, and the right piece at 463.
    const std::int32_t padded = static_cast<std::int32_t>(measure.widest) + 12;
    {
        auto work = menus.draw_work_store.write();
        work->caption_x = 373 - padded / 2;
        work->caption_y = caption_piece_y;
    }
    ZELK_TRY(caption_piece(context, box_left, 373 - padded / 2));
    std::int32_t x = 407 - padded / 2;
    const std::int32_t pieces = padded / 32, rest = padded % 32;
    // The closing middle piece reaches back over the one before it, so at least one whole piece is
    // needed. A padded width under 32 stops here with the left piece already drawn.
    if (pieces == 0) return Error::bad_input(std::string(caption_too_narrow));
    for (std::int32_t n = 0; n < pieces; ++n, x += 32) ZELK_TRY(caption_piece(context, box_middle, x));
    if (rest != 0) {
        ZELK_TRY(caption_piece(context, box_middle, x + rest - 32));
        x += rest;
    }
    ZELK_TRY(caption_piece(context, box_right, x));
    menus.draw_work_store.write()->caption_x = x;
    ZELK_TRY(gfx::blend_palette(context.sink.glyph_store_mut(), blend_mode, screen, age, {false, 46}, {false, 37}));
    return caption_text(context);
}

}  // namespace zelk::screens
