// Any bytes as the start of a glyph block, read over a zeroed block as a glyph file is, and its
// first record drawn at a few places on targets of every depth, each clipped to a rectangle inside
// it: the blitter may refuse, but no byte it hands the writer may fall outside the clip.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "zelk/core/gfx/blit.hpp"

namespace {

constexpr std::int64_t width = 40;
constexpr zelk::gfx::GlyphClip clip{1, 30, 2, 20};
constexpr std::size_t block_size = 5120;  // the room a glyph file is read into
constexpr std::pair<std::int32_t, std::int32_t> places[] = {{4, 4}, {2, 14}, {-3, -2}, {28, 19}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    std::vector<std::uint8_t> block(data, data + size);
    block.resize(std::max(size, block_size), 0);
    const GlyphColourLookup lookup = [](std::uint8_t index) {
        return index == 0xFF ? std::nullopt : std::optional<std::uint32_t>(0x01010101u * index);
    };
    for (std::uint32_t depth = 1; depth <= 4; ++depth) {
        const std::int64_t pitch = width * depth;
        const GlyphPixelWriter writer = [&](std::uint64_t offset, std::span<const std::uint8_t> run) {
            const std::uint64_t row = offset / pitch, column = offset % pitch;
            if (run.empty()) return;
            if (row < std::uint64_t(clip.top) || row > std::uint64_t(clip.bottom) ||
                column < std::uint64_t(clip.left) * depth || column + run.size() > std::uint64_t(clip.right + 1) * depth)
                std::abort();
        };
        for (const auto& [x, y] : places) {
            GlyphExtent extent{};
            (void)blit_glyph(block, x, y, lookup, true, BlitTarget{pitch, depth, 8 * depth}, clip, extent, writer);
        }
    }
    return 0;
}
