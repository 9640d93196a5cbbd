/*
 * Reads one pixel of a surface from lent memory and unpacks it, and packs a glyph palette's
 * colours into pixels for the caller to store. Both directions take their layout from pixel_layout
 * by handle, while lookup, conversion and storing are callbacks. A refusal ends the work at once.
 */
#include "zelk/base/memory/surface_pixels.hpp"

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/lent_block.hpp"

namespace zelk::session {

Result<std::uint32_t> read_surface_pixel(std::uint32_t x, std::uint32_t y, const SurfaceDescription& surface,
                                         const LentLookup& lookup, InlineSection<PixelLayout>& screen,
                                         const PoolLayouts& pool, const UnpackColour& unpack) {
    // A point outside the surface reads as 0, not as an error.
    if (x >= surface.width || y >= surface.height) return 0u;
    std::size_t size = surface.bits_per_pixel == 16 ? 2 : 4;
    // Worked out in 64 bits so that a large row never wraps back into the block.
    std::uint64_t offset = std::uint64_t{y} * surface.pitch + std::uint64_t{x} * size;
    // The lookup takes a 32-bit offset: row 70,000 of pitch 65,536 starts at 4,587,520,000 and is
    // refused.
    if (offset > 0xFFFFFFFFull) return Error::bad_input(std::string(past_lent_block));
    auto at = static_cast<std::uint32_t>(offset);
    LentPixels lent = ZELK_TRY(lookup(surface.block, at, size, surface_pixel_what));
    ZELK_TRY(pool::check_lent_field(lent.field_length, at, size, surface_pixel_what));
    if (lent.byte_length < offset + size || lent.words.size() * 4 < lent.byte_length)
        return Error::bad_input(std::string(past_lent_block));
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    shared_memory::read_bytes(lent.words, lent.byte_length, at, bytes, size);
    std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                          std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    // The layout is fetched before the zero test, so a bad handle is refused even for a zero
    // pixel.
    PixelLayout layout = ZELK_TRY(pixel_layout(screen, pool, surface.layout));
    return value == 0 ? 0u : unpack(layout, value);
}

Status palette_pixel_layout(std::uint32_t address, const GlyphPalette& palette,
                            InlineSection<PixelLayout>& screen, const PoolLayouts& pool,
                            const PackColour& pack, const GlyphSourceWrite& write) {
    // These cases succeed without a write, even when the palette has no layout.
    if (address == 0 || (palette.flags & 2) != 0) return ok();
    if (palette.layout == 0) return Error::bad_input(std::string(no_palette_layout));
    PixelLayout layout = ZELK_TRY(pixel_layout(screen, pool, palette.layout));
    std::array<std::uint8_t, 1024> bytes{};
    for (std::size_t k = 0; k < palette.colours.size(); ++k) {
        std::uint32_t colour = palette.colours[k];
        std::uint32_t pixel = colour == 0 ? 0 : pack(layout, colour);
        // Lowest byte first: 0x11223344 becomes 44 33 22 11. The 1,024 bytes hold at most 256
        // colours.
        for (std::size_t b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::uint8_t>(pixel >> (8 * b));
    }
    return write(address, bytes);
}

}  // namespace zelk::session

namespace zelk::gfx {
void refuse_surface_pixel(std::string_view why) {
    host_hooks::report_refused("a surface's pixel", why);
}
}  // namespace zelk::gfx
