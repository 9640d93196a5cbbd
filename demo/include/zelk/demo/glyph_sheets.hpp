// The font sheets of the demo folder, drawn from Debian's DejaVu typefaces through FreeType into
// the sheet layout the game's glyph builder cuts: rows of framed cells (a magenta frame round
// each glyph, a gap of the background between cells), one cell a code from 32 to 255 in the
// Windows-1252 code page, the ink one of 14 levels of the glyph's coverage (15 in the alpha sheet). The same fonts for
// the same sizes give the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

// The typefaces the sheets are drawn from (fonts-dejavu-core).
enum class Typeface : std::uint8_t { sans, sans_bold };

// Where the package installs a typeface's file.
std::string typeface_path(Typeface face);

// One font: its typeface and its cell's height in pixels (the frame inside it); the glyphs are
// drawn a little over half as large as the cell, the capitals' tops on its first row; a sharpened
// font's strokes are inked full where they cover most of a pixel, its faintest fringe left blank.
struct SheetFont {
    Typeface face = Typeface::sans_bold;
    std::uint16_t cell_height = 0;
    bool sharpened = false;
};

// The codes the sheets hold, one cell each: the game's glyph n is code 32 + n.
inline constexpr std::uint16_t first_sheet_code = 32, sheet_codes = 224;
// The ink levels of a front-end glyph's pixels (1 the faintest, 14 full): a lit item's pulse
// blends only a ramp's colours 0 to 14 towards its lit typeface's, so ink at a ramp's colour 15
// would keep whatever the blend left there, not the lit colour. The font picture's alpha sheet
// has levels up to 15 (its alpha's whole range). Then the sheet's background and frame indices.
inline constexpr std::uint8_t ink_levels = 14, alpha_levels = 15, sheet_background = 0, sheet_frame = 255;

// An 8-bit sheet of the font's 224 glyphs, each pixel its ink level: the front end's fonts, whose
// typefaces colour a level through a ramp of the fonts' palette sheet. Each cell holds its glyph's
// ink alone, from the cell's first column (the frame has no left side there): every pixel of a cell but the frame is drawn, so the game spaces the
// glyphs by their ink (its advance and kerning) and nothing else marks them.
Bytes glyph_sheet(const SheetFont& font);

// The race's font picture is read in pairs: first a sheet of each pixel's alpha (its ink level),
// then the colour sheet, each glyph's pixels in colour 1 of its palette (white); its cells are cut
// as the front end's are, so that a text looks the same in either.
Bytes glyph_alpha_sheet(const SheetFont& font);
Bytes glyph_colour_sheet(const SheetFont& font);

// The fonts' palette sheet (a small blank picture whose palette the typefaces read): ramps of 16
// colours, ramp k at colours 16k to 16k + 15, colour 16k + l the ramp's colour at ink level l over
// the panels' dark, colour 16k the dark itself.
Bytes font_palette_sheet();
// Colour 16 x ramp + level of that sheet as 0xRRGGBB: what a front-end text of the ramp inks a
// pixel of that level with (level 0, the dark).
std::uint32_t text_colour(std::uint8_t ramp, std::uint8_t level);

// The Windows-1252 code's character (none for the codes the page leaves out and for 127).
char32_t code_page_character(std::uint8_t code);

// One file of the folder's fonts: its path below the game folder, with "/".
struct FontFile {
    std::string_view path;
    Bytes bytes;
};

// The palette sheet and the front end's four fonts (fnt13, fnt21, fnt23 and fnt27, each a cell as
// tall as its number).
std::vector<FontFile> front_end_font_files();
// The race's font picture: fnt22_00 (alpha) and fnt22_01 (colour).
std::vector<FontFile> font_picture_files();

}  // namespace zelk::demo
