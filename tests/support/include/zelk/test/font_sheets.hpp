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
