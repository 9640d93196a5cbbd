// The 2D layer's quads as the hardware backends take them: the written quads and the pixel blocks
// they read, each quad as the GPU draw reads it, and the six vertices a quad is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk::render {

// A 2D quad: its kind (0 a solid rectangle, 1 a glyph, 2 a glyph through a palette) and its
// place and source as ten 32-bit words.
struct WrittenQuad {
    std::uint32_t kind = 0;
    std::array<std::uint32_t, 10> place{};
};
// A block of pixels the quads read: ten words (x, y, the length in 32-bit pixels, width, height,
// then what the block holds) and bytes: glyph cells for the atlas, or a palette for its slot's
// place in the palettes texture.
enum class BlockKind : std::uint32_t { AtlasCells = 0, Palette = 1 };
struct PixelBlock {
    std::array<std::uint32_t, 10> words{};
    std::vector<std::uint8_t> bytes;
    BlockKind kind() const { return static_cast<BlockKind>(words[5]); }
};
struct WrittenLists {
    std::vector<WrittenQuad> quads;
    std::vector<PixelBlock> blocks;
    std::uint32_t width = 0, height = 0;  // the screen the quads were noted for
};

}  // namespace zelk::render

namespace zelk::render::gpu {

// A 2D quad as the 2D layer hands it over.
struct QuadRecord {
    std::uint8_t flags = 0;  // bit 0 palette lookup
    std::uint32_t palette_column = 0, palette_row = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::uint32_t atlas_x = 0, atlas_y = 0;
    std::uint8_t solid = 0;  // bit 0
    std::uint8_t fill_blue = 0;
    std::uint16_t fill_red_green = 0;  // red high, green low
};
struct QuadVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float mode0 = 0, mode1 = 0;
    friend bool operator==(const QuadVertex&, const QuadVertex&) = default;
};
static_assert(sizeof(QuadVertex) == 24);

// The written quad as the GPU draw reads it.
QuadRecord quad_record(const WrittenQuad& quad);
// Six vertices a quad (top-left, top-right, bottom-left, top-right, bottom-right, bottom-left).
std::vector<QuadVertex> quad_vertices(std::span<const QuadRecord> quads);
// The written quads' vertices, in order.
std::vector<QuadVertex> quad_vertices(std::span<const WrittenQuad> quads);

}  // namespace zelk::render::gpu
