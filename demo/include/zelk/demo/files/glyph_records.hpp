// Glyph records and glyph tables as the game's fonts hold them, built from pictures of cells: a
// short-header record of palette indices, a long-header one of 32-bit pixels, and the table's
// offset index before its records.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::test {

using GlyphBytes = std::vector<std::uint8_t>;

// Rows of cells, -1 a gap: a short-header record (palette indices) at offsets (xo, yo).
GlyphBytes short_glyph(std::uint8_t xo, std::uint8_t yo, const std::vector<std::vector<int>>& rows);
// The same rows as 32-bit pixels (a long header); a cell of -1 is a gap.
GlyphBytes long_glyph(std::uint16_t xo, std::uint16_t yo, const std::vector<std::vector<std::int64_t>>& rows);
// A glyph table: the offset index, then the records.
GlyphBytes glyph_table(const std::vector<GlyphBytes>& records);

}  // namespace zelk::test
