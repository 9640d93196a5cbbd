// Single pixels of locked surfaces, and a font sheet's palette packed for a pixel layout. The
// picture pool and the colour packing live in higher libraries: they come in as a lookup of the
// lent pixel block and as pack and unpack functions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::session {

inline constexpr std::string_view past_lent_block = "a read or write past a lent block";
inline constexpr std::string_view no_palette_layout = "no pixel layout for the palette";
inline constexpr std::string_view surface_pixel_what = "the surface's pixel";

struct SurfaceDescription {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits_per_pixel = 32;  // 16, or otherwise 32
    std::uint32_t pitch = 0;            // bytes per row
    std::uint32_t block = 0;            // the pool block handle
    std::uint32_t layout = 0;           // the pixel layout handle
};

// The lent pixel block of a surface, held by the lookup for as long as the view lives.
struct LentPixels {
    std::span<std::uint32_t> words;
    std::size_t byte_length = 0;   // the lent block's bytes
    std::size_t field_length = 0;  // the lent field's bytes
};
// The pool's checked view of `count` bytes at `offset` of a block; its refusals are passed on.
using LentLookup = std::function<Result<LentPixels>(std::uint32_t block, std::uint32_t offset,
                                                    std::size_t count, std::string_view what)>;
using UnpackColour = std::function<std::uint32_t(const PixelLayout& layout, std::uint32_t pixel)>;
using PackColour = std::function<std::uint32_t(const PixelLayout& layout, std::uint32_t colour)>;

// The colour (0xAARRGGBB) of pixel (x, y); 0 outside the surface, without asking the pool.
Result<std::uint32_t> read_surface_pixel(std::uint32_t x, std::uint32_t y, const SurfaceDescription& surface,
                                         const LentLookup& lookup, InlineSection<PixelLayout>& screen,
                                         const PoolLayouts& pool, const UnpackColour& unpack);

// A glyph store record's palette and how it is packed.
struct GlyphPalette {
    std::uint32_t layout = 0;  // pixel layout handle; 0 for none
    std::uint8_t flags = 0;    // bit 1: leave the palette alone
    std::array<std::uint32_t, 256> colours{};
};
using GlyphSourceWrite = std::function<Status(std::uint32_t address, std::span<const std::uint8_t> bytes)>;

// Packs the 256 colours (0 packs to 0) and writes the 1,024 bytes at the address through the
// glyph-source writer; nothing is done for address 0 or when flag bit 1 is set.
Status palette_pixel_layout(std::uint32_t address, const GlyphPalette& palette,
                            InlineSection<PixelLayout>& screen, const PoolLayouts& pool,
                            const PackColour& pack, const GlyphSourceWrite& write);

}  // namespace zelk::session

namespace zelk::gfx {
// Ends the program through the fatal refusal, the what text "a surface's pixel".
[[noreturn]] void refuse_surface_pixel(std::string_view why);
}  // namespace zelk::gfx
