// Any bytes as a glyph table read from a font file: a new glyph appended to it (the index and
// the records are checked before anything is copied), and its first glyphs measured for a tight
// font's ink profile, every read checked against the table's end.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zelk/core/gfx/glyph_sheet.hpp"
#include "zelk/core/strings/glyphs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    std::vector<CutGlyph> glyphs(1);
    glyphs[0].record = {1, 1, 0, 0, 1, 0x21};
    (void)append_table(std::span<const std::uint8_t>(data, size), table_block(glyphs));
    if (size != 0) (void)record_header(std::span<const std::uint8_t>(data, size));
    zelk::text::GlyphSource source;
    source.held = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    zelk::text::InkProfile profile{};
    for (std::uint32_t glyph = 0; glyph < 8; ++glyph) (void)zelk::text::glyph_of(profile, source, glyph);
    return 0;
}
