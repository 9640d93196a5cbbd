// The glyph atlas of the 2D quads: glyph records decoded into cells of four bytes, and a
// 2048 x 2048 texture filled with shelves (rows of glyphs of like height) from the top down.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::gfx {

inline constexpr std::uint32_t atlas_size = 2048;
inline constexpr std::uint32_t atlas_glyph_side = 1024;       // widest and tallest glyph taken
inline constexpr std::uint32_t atlas_glyph_cells = 0x100000;  // most cells of one glyph
inline constexpr std::uint32_t gap_word = 0xA5FF00FF;         // a direct-colour pixel that is a gap

// A glyph record as cells, row by row, four bytes a cell: a palette glyph's cell is 0, 0, index,
// 255; a direct-colour glyph's cell holds the colour's low three bytes and 255; a gap is four
// zero bytes.
struct GlyphCells {
    std::int32_t x_offset = 0, y_offset = 0;
    std::uint32_t width = 0, height = 0;
    bool direct = false;
    std::uint8_t highest_index = 0;  // of a palette glyph
    bool any_opaque = false;
    std::vector<std::uint8_t> cells;

    bool opaque(std::uint32_t column, std::uint32_t row) const {
        return cells[(std::size_t{row} * width + column) * 4 + 3] != 0;
    }
};

// The cells of a record in the blitter's format, or none when its header or rows cannot be
// read, it is a 16-bit long-header glyph, or it is larger than the atlas takes.
std::optional<GlyphCells> decode_glyph_cells(std::span<const std::uint8_t> record);

struct AtlasPlace {
    std::uint32_t x = 0, y = 0;
    friend bool operator==(const AtlasPlace&, const AtlasPlace&) = default;
};

struct Shelf {
    std::uint32_t y = 0, height = 0, used_width = 0;
};

// Shelves in creation order. A glyph goes on the first shelf at least as high as it and at most
// twice as high with room left in its width, else on a new shelf below the last.
class ShelfAtlas {
  public:
    // The place of a width x height glyph, or none when the atlas is full.
    std::optional<AtlasPlace> place(std::uint32_t width, std::uint32_t height);
    const std::vector<Shelf>& shelves() const { return shelves_; }
    std::uint32_t strip_height() const { return strip_height_; }

  private:
    std::vector<Shelf> shelves_;
    std::uint32_t strip_height_ = 0;
};

}  // namespace zelk::gfx
