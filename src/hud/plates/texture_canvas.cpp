#include "hud/plates/texture_canvas.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"

namespace zelk::race {

Result<bool> TexturePlateCanvas::lock_texture(std::uint32_t texture) {
    const bool locked = ZELK_TRY(draw_calls::texture_store::lock_texture(owner_, texture));
    if (locked) gfx::clip_to_whole_surface(owner_.surface);
    return locked;
}

void TexturePlateCanvas::unlock_texture(std::uint32_t texture) {
    draw_calls::texture_store::unlock_texture(owner_, texture);
}

std::uint32_t TexturePlateCanvas::line_height() {
    return static_cast<std::uint32_t>(std::max(0, gfx::typeface_slot(owner_.glyph_store.typefaces, slot_).line_step));
}

Status clear_surface_rows(gfx::GfxOwner& owner, std::uint32_t first, std::uint32_t count) {
    return gfx::clear_surface_rows(owner.surface.lock, first, count, plate_row_past, "a plate row");
}

Status TexturePlateCanvas::clear_rows(std::uint32_t first, std::uint32_t count) {
    return clear_surface_rows(owner_, first, count);
}

Status draw_cut_line(gfx::GfxOwner& owner, std::uint32_t slot, std::string_view text, std::int32_t x, std::int32_t y,
                     std::uint32_t limit) {
    gfx::Typeface face = gfx::typeface_slot(owner.glyph_store.typefaces, slot);
    gfx::ClipRect& clip = owner.surface.clip;
    const gfx::ClipRect whole = clip;
    const std::int64_t cut = std::int64_t{x} + limit - 1;
    clip.right = static_cast<std::int32_t>(std::clamp<std::int64_t>(cut, whole.left - 1, whole.right));
    gfx::OwnerSink sink(owner);
    std::string line(text);
    line.push_back('\0');  // the layout reads up to the text's end mark
    const auto drawn = gfx::draw_text_via(face, gfx::text_bytes(line), x, y, sink);
    clip = whole;
    if (!drawn.ok()) return drawn.error();
    return ok();
}

Status TexturePlateCanvas::draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) {
    return draw_cut_line(owner_, slot_, text, x, y, limit);
}

}  // namespace zelk::race
