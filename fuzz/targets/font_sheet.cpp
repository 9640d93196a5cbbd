// Any bytes as a font sheet: the first byte picks the form (8-bit or direct colour, cut or raw,
// softened), the next two the sheet's width and height, the rest its pixels. The cells are cut
// into records and appended to a glyph table, as the font loader does with a decoded picture.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zelk/core/gfx/glyph_sheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    if (size < 3) return 0;
    const std::uint8_t form_byte = data[0];
    const std::uint32_t depth = (form_byte & 1) ? 4 : 1;
    const std::uint32_t width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * depth);
    std::memcpy(pixels.data(), data + 3, std::min(size - 3, pixels.size()));
    GlyphSheet sheet{pixels, width, height, width * depth, depth};
    PaletteColours palette{};
    for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = i * 0x010101u;
    palette[7] = 0xFF00FF;  // one magenta entry for the boundary
    const SheetColours colours = sheet_colours(sheet, palette);
    RecordForm form;
    form.cut = (form_byte & 2) == 0;
    form.pixel_bytes = depth == 1 ? 1 : (form_byte & 4) ? 2 : 4;
    form.layout = PixelLayout{0, {0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000}};
    form.soften = (form_byte & 8) != 0 && depth == 4;
    const auto glyphs = cut_sheet(sheet, colours, form);
    if (!glyphs) return 0;
    (void)append_table({}, table_block(*glyphs));
    return 0;
}
