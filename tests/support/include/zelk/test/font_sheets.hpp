// Font sheets for the tests: small synthetic sheets of one framed glyph (the glyph builder's own
// cases), and the front end's fonts as the demo folder draws them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/demo/files/pictures.hpp"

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

// A 24-bit sheet of `count` cells side by side in magenta frames, each a single pixel of its own
// colour (red: the cell's number, green 0x40, blue 0xC0), as the menus' sprite sheet is laid out.
inline Bytes colour_glyph_row_sheet(std::uint16_t count) {
    const std::uint16_t width = static_cast<std::uint16_t>(4 * count + 2);
    std::vector<std::array<Bytes, 3>> rows(5, std::array<Bytes, 3>{Bytes(width, 0), Bytes(width, 0), Bytes(width, 0)});
    for (std::uint16_t g = 0; g < count; ++g) {
        const std::size_t x = 1 + 4 * static_cast<std::size_t>(g);
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t row : {1, 3})
                rows[row][0][x + k] = rows[row][2][x + k] = 0xFF;
        for (std::size_t edge : {x, x + 2}) rows[2][0][edge] = rows[2][2][edge] = 0xFF;
        rows[2][0][x + 1] = static_cast<std::uint8_t>(g);
        rows[2][1][x + 1] = 0x40;
        rows[2][2][x + 1] = 0xC0;
    }
    return pcx_24bit(width, 5, rows);
}

// A font sheet's file below the game folder.
using SheetFile = demo::FontFile;

// A palette sheet for the glyph builder's own cases: blank, in the tests' palette.
inline Bytes blank_palette_sheet() { return pcx_8bit(4, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}}); }

// The palette sheet and the four fonts' sheets: one glyph each, inked with the font's size;
// fnt13 has a second sheet whose glyph is inked 14.
inline std::vector<SheetFile> font_sheet_files() {
    return {
        {"files/d/fnt/pal_00.pcx", blank_palette_sheet()},
        {"files/d/fnt/fnt13_00.pcx", one_glyph_sheet(13)},
        {"files/d/fnt/fnt13_01.pcx", one_glyph_sheet(14)},
        {"files/d/fnt/fnt21_00.pcx", one_glyph_sheet(21)},
        {"files/d/fnt/fnt23_00.pcx", one_glyph_sheet(23)},
        {"files/d/fnt/fnt27_00.pcx", one_glyph_sheet(27)},
    };
}

// The palette sheet and the front end's four fonts, drawn from a real typeface as the demo folder
// holds them: what a game folder needs for the menus to measure and draw their texts.
inline std::vector<SheetFile> front_end_font_files() { return demo::front_end_font_files(); }

// Writes those sheets below a folder through `write(path, bytes)` (a TempDir's write), into the
// fonts' folder spelled `fonts_folder` (a folder whose names are in other letter cases keeps one
// spelling of each).
template <typename Folder>
void write_front_end_fonts(const Folder& folder, std::string_view fonts_folder = "files/d/fnt") {
    for (const SheetFile& sheet : front_end_font_files())
        folder.write(std::string(fonts_folder) + std::string(sheet.path.substr(sheet.path.rfind('/'))), sheet.bytes);
}

}  // namespace zelk::test
