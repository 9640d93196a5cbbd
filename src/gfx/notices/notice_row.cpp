#include "gfx/notices/notice_row.hpp"

#include "draw_calls/frame_record/glyph_record.hpp"
#include "gfx/draw2d/palette_colours.hpp"
#include "zelk/core/gfx/blit.hpp"

namespace zelk::gfx {

namespace {
// The row is a drawing target of its own, never "nothing to draw on".
constexpr std::uint32_t row_target_kind = 0;
}  // namespace

NoticeRow::NoticeRow(GfxOwner& glyphs, const GfxOwner& screen, std::vector<std::uint8_t> pixels,
                     std::int32_t width, std::int32_t height)
    : glyphs_(glyphs), screen_(screen), pixels_(std::move(pixels)), width_(width), height_(height) {}

void NoticeRow::write_bytes(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > pixels_.size() || bytes.size() > pixels_.size() - offset) return;
    std::copy(bytes.begin(), bytes.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(offset));
}

Status NoticeRow::draw_glyph(const GlyphRequest& request) {
    GlyphStore& store = glyph_store();
    const GlyphSource record =
        ZELK_TRY(glyph_record(store, row_target_kind, request.glyph_table, request.glyph));
    // An index past the palette (or no palette) gives nothing, and the blit refuses at the end.
    draw2d::PaletteColours colours(store, request.mode, request.palette);
    const GlyphColourLookup lookup = [&colours](std::uint8_t i) { return colours(i); };
    const GlyphPixelWriter write = [this](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        write_bytes(offset, bytes);
    };
    const SurfaceLock& lock = screen_.surface.lock;
    const BlitTarget target{std::int64_t{width_} * lock.bytes_per_pixel, lock.bytes_per_pixel, lock.bits};
    GlyphExtent extent;
    return blit_glyph(source_span(record), request.x, request.y, lookup, request.mode == 1, target,
                      GlyphClip{0, width_ - 1, 0, height_ - 1}, extent, write);
}

}  // namespace zelk::gfx
