// Small synthetic font sheets: a sheet with one framed glyph, and the set of sheets the font
// set-up reads from a game folder.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/test/pictures.hpp"

namespace zelk::test {

// A sheet of width 6 with one framed glyph of ink index `ink` (background 0, frame 9).
inline Bytes one_glyph_sheet(std::uint8_t ink) {
    return pcx_8bit(6, 5,
                    {{0, 0, 0, 0, 0, 0},
                     {0, 9, 9, 9, 0, 0},
                     {0, 9, ink, 9, 0, 0},
                     {0, 9, 9, 9, 0, 0},
                     {0, 0, 0, 0, 0, 0}});
}

// A sheet of `count` framed glyphs side by side, each inked `ink`: with 96, the glyphs of the
// codes 32 to 127.
inline Bytes glyph_row_sheet(std::uint8_t ink, std::uint16_t count) {
    const std::uint16_t width = static_cast<std::uint16_t>(4 * count + 2);
    std::vector<Bytes> rows(5, Bytes(width, 0));
    for (std::uint16_t g = 0; g < count; ++g) {
        const std::size_t x = 1 + 4 * static_cast<std::size_t>(g);
        for (std::size_t k = 0; k < 3; ++k) rows[1][x + k] = rows[3][x + k] = 9;
        rows[2][x] = rows[2][x + 2] = 9;
        rows[2][x + 1] = ink;
    }
    return pcx_8bit(width, 5, rows);
}

struct SheetFile {
    std::string_view path;  // below the game folder, with "/"
    Bytes bytes;
};

// The palette sheet and the four fonts' sheets: one glyph each, inked with the font's size;
// fnt13 has a second sheet whose glyph is inked 14.
inline std::vector<SheetFile> font_sheet_files() {
    return {
        {"files/d/fnt/pal_00.pcx", pcx_8bit(4, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}})},
        {"files/d/fnt/fnt13_00.pcx", one_glyph_sheet(13)},
        {"files/d/fnt/fnt13_01.pcx", one_glyph_sheet(14)},
        {"files/d/fnt/fnt21_00.pcx", one_glyph_sheet(21)},
        {"files/d/fnt/fnt23_00.pcx", one_glyph_sheet(23)},
        {"files/d/fnt/fnt27_00.pcx", one_glyph_sheet(27)},
    };
}

}  // namespace zelk::test
