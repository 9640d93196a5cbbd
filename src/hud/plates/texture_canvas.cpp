/*
 * Draws plate text straight into the pixels of a locked pool texture. lock_texture makes that
 * texture the owner's current surface, and measuring, clearing and drawing then work on
 * owner_.surface without naming a texture, so they belong between a lock and its unlock. draw_text
 * takes two passes: draw_cut_line puts the glyphs down under a narrowed clip, then
 * make_inked_texels_opaque reads the band's rows back and sets the alpha of the inked texels.
 */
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
    // The text's cut starts from the clip in force, so a picture about to be drawn first gets a
    // clip of its full size.
    if (locked) gfx::clip_to_whole_surface(owner_.surface);
    return locked;
}

void TexturePlateCanvas::unlock_texture(std::uint32_t texture) {
    draw_calls::texture_store::unlock_texture(owner_, texture);
}

std::uint32_t TexturePlateCanvas::line_height() {
    return plate_band_rows(owner_.surface.lock.height);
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
    // The right edge is the last column kept: x 4 with limit 120 gives 123. The sum is made in 64
    // bits so that a large limit cannot wrap, and the clamp can only narrow the clip, down to an
    // empty one at left - 1.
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

namespace {

// Sets the alpha bits of every texel of rows [first, first + count) of the locked surface whose
// colour bits are not all clear.
Status make_inked_texels_opaque(gfx::GfxOwner& owner, std::int32_t first, std::uint32_t count) {
    const gfx::SurfaceLock& lock = owner.surface.lock;
    // The handle's low byte picks the layout and its upper bits must mark a texture; other
    // surfaces are left as they are, without an error.
    const std::uint32_t format = lock.pixel_handle & 0xFF;
    if ((lock.pixel_handle & ~0xFFu) != gfx::texture_layout_handle || format >= owner.surface.texture_layouts.size())
        return ok();
    const auto& masks = owner.surface.texture_layouts[format].layout.masks;
    const std::uint32_t alpha = masks[3], colour = masks[0] | masks[1] | masks[2];
    const std::uint32_t bytes = lock.bytes_per_pixel;
    if (alpha == 0 || (bytes != 2 && bytes != 4)) return ok();
    const gfx::SurfaceView view = gfx::surface_view_of(lock);
    // A line may start above the surface or end below it, so only the rows that exist are visited.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{first} + count, lock.height);
    for (std::int64_t row = from; row < to; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        std::vector<std::uint8_t> texels = ZELK_TRY(gfx::read_surface_row(view, r, 0, std::uint64_t{lock.width} * bytes, "a plate row"));
        for (std::size_t at = 0; at + bytes <= texels.size(); at += bytes) {
            std::uint32_t texel = 0;
            for (std::uint32_t b = 0; b < bytes; ++b) texel |= std::uint32_t{texels[at + b]} << (8 * b);
            // Only colour bits count as ink, so a black texel keeps the alpha it had.
            if ((texel & colour) == 0) continue;
            texel |= alpha;
            for (std::uint32_t b = 0; b < bytes; ++b) texels[at + b] = static_cast<std::uint8_t>(texel >> (8 * b));
        }
        ZELK_TRY(gfx::write_surface_row(view, r, 0, texels, "a plate row"));
    }
    return ok();
}

}  // namespace

Status TexturePlateCanvas::draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) {
    ZELK_TRY(draw_cut_line(owner_, slot_, text, x, y, limit));
    return make_inked_texels_opaque(owner_, y, line_height());
}

}  // namespace zelk::race
