// Any bytes as a glyph record drawn at the middle of a 16 x 16 target clipped to its whole:
// the blitter may refuse, but nothing it hands the writer may pass the target.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "zelk/core/gfx/blit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    const std::span<const std::uint8_t> record(data, size);
    // Long records carry their own pixel width; the target matches it.
    const bool long_form = size >= 4 && data[0] >= 0xFC && data[1] == 0xFF && data[2] == 0xFF && data[3] == 0xFF;
    const std::uint32_t depth = !long_form ? 1 : data[0] == 0xFE ? 2 : 4;
    std::vector<std::uint8_t> canvas(16 * 16 * depth);
    BufferWriter buffer{canvas};
    const GlyphPixelWriter writer = [&](std::uint64_t offset, std::span<const std::uint8_t> run) { buffer(offset, run); };
    const GlyphColourLookup lookup = [](std::uint8_t index) { return std::optional<std::uint32_t>(index); };
    GlyphExtent extent{};
    (void)blit_glyph(record, 4, 4, lookup, true, BlitTarget{16 * depth, depth, 8 * depth}, GlyphClip{0, 15, 0, 15},
                     extent, writer);
    if (buffer.overflow) std::abort();
    return 0;
}
