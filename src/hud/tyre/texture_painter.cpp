/*
 * Carries out the tyre-change screen's painting on the graphics owner's 2D surface. Locking a pool
 * texture makes it the target, and fills, texts and button pictures then go to whatever is locked
 * until copy_to_card unlocks it. Measuring and painting share one typeface slot, so measured
 * widths fit the painted text.
 */
#include "hud/tyre/texture_painter.hpp"

#include <algorithm>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/buttons/button_pictures.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "hud/plates/texture_canvas.hpp"

namespace zelk::race {

Result<std::string> TexturePainter::text(std::uint32_t id) {
    gfx::GameTextBuffer buffer;
    return gfx::game_text_of(texts_, id, buffer);
}

std::uint32_t TexturePainter::text_width(std::string_view text) {
    gfx::OwnerSink sink(owner_);
    const auto width = gfx::text_width_of(gfx::typeface_slot(owner_.glyph_store.typefaces, slot_), gfx::text_bytes(text), sink);
    // A text that cannot be measured counts as 0 wide, so the caller goes on with its smallest
    // layout instead of failing.
    return width.ok() ? *width : 0;
}

std::uint32_t TexturePainter::line_height() {
    // A negative line step becomes 0, since the cast would otherwise turn it into a huge height.
    return static_cast<std::uint32_t>(std::max(0, gfx::typeface_slot(owner_.glyph_store.typefaces, slot_).line_step));
}

Status TexturePainter::lock(std::int32_t texture) {
    // Refused before the cast to unsigned, which would turn -1 into a very large index.
    if (texture < 0) return Error::bad_input("a texture past the pool");
    if (ZELK_TRY(draw_calls::texture_store::lock_texture(owner_, static_cast<std::uint32_t>(texture))))
        gfx::clip_to_whole_surface(owner_.surface);
    return ok();
}

void TexturePainter::copy_to_card(std::int32_t texture) {
    if (texture >= 0) draw_calls::texture_store::unlock_texture(owner_, static_cast<std::uint32_t>(texture));
}

Status TexturePainter::fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const gfx::SurfaceLock& lock = owner_.surface.lock;
    // The sums are made in 64 bits so that x + w cannot overflow, then cut to the locked surface:
    // x -10 with w 30 fills columns 0 to 19. A rectangle wholly outside, or with no positive size,
    // succeeds without writing.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t{x} + w, lock.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t{y} + h, lock.height);
    if (x0 >= x1 || y0 >= y1) return ok();
    const gfx::SurfaceView view = gfx::surface_view_of(lock);
    // One row of zero bytes, sized by the surface's pixel width in bytes, serves all the rows.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(x1 - x0) * lock.bytes_per_pixel, 0);
    for (std::int64_t row = y0; row < y1; ++row)
        ZELK_TRY(gfx::write_surface_row(view, static_cast<std::uint32_t>(row),
                                        static_cast<std::uint32_t>(x0) * lock.bytes_per_pixel, zeros, "a tyre-change fill"));
    return ok();
}

Status TexturePainter::paint(std::string_view text, std::int32_t x, std::int32_t y) {
    // The limit is the last one set and stays in force from one text to the next; it starts at
    // 248.
    return draw_cut_line(owner_, slot_, text, x, y, limit_);
}

std::optional<std::int32_t> TexturePainter::button_width(const ButtonChoice& button) {
    // Without a picture the caller drops the button and centres the text alone.
    if (!gfx::button_pictures::has_picture(static_cast<std::uint8_t>(button.set), static_cast<std::uint8_t>(button.button)))
        return std::nullopt;
    return static_cast<std::int32_t>(line_height());  // the picture is scaled square to the text's height
}

Status TexturePainter::paint_button(const ButtonChoice& button, std::int32_t x, std::int32_t y, std::int32_t height) {
    return gfx::draw_button_pictures(owner_, static_cast<std::uint8_t>(button.set), static_cast<std::uint8_t>(button.button),
                                     x, y, height);
}

}  // namespace zelk::race
