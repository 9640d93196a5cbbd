#include "zelk/demo/glyph_sheets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "freetype_handles.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/demo/pcx_file.hpp"

namespace zelk::demo {
namespace {

// The sheets wrap their rows of cells within the glyph builder's 800-pixel room.
constexpr std::uint32_t sheet_room = 800;
constexpr std::uint32_t cell_gap = 2;
// Coverage below this (of 255) is left blank: the faintest fringe of a glyph only blurs it.
constexpr std::uint32_t least_coverage = 12;

// The ramps of the fonts' palette: the project's own text colours, one a ramp of 16 (the
// typefaces' palette offsets name ramps 0, 2, 3, 4, 6, 8, 12, 13 and 14), each light, so that
// texts read on the dark panels of the folder's screens. Ramp 6 is the dimmed typeface's.
struct Ramp {
    std::uint8_t ramp;
    std::array<std::uint8_t, 3> colour;
};
constexpr std::array<Ramp, 16> text_ramps{{
    {0, {250, 250, 245}},   {1, {250, 250, 245}},  {2, {255, 214, 90}},   {3, {255, 170, 60}},
    {4, {150, 200, 255}},   {5, {150, 200, 255}},  {6, {150, 150, 160}},  {7, {150, 150, 160}},
    {8, {140, 230, 140}},   {9, {140, 230, 140}},  {10, {250, 250, 245}}, {11, {250, 250, 245}},
    {12, {140, 235, 235}},  {13, {255, 110, 100}}, {14, {255, 235, 120}}, {15, {250, 250, 245}},
}};
// The dark the ramps start from: a faint pixel of a glyph fades towards it.
constexpr std::array<std::uint8_t, 3> panel_dark{12, 14, 22};

// A sheet of levels being drawn: rows of cells, wrapped within the room.
struct LevelSheet {
    std::uint32_t width = sheet_room;
    std::vector<Bytes> rows;
    std::uint32_t x = cell_gap, y = cell_gap;
    std::uint32_t cell_height = 0;

    Bytes& row(std::uint32_t at) {
        if (rows.size() <= at) rows.resize(at + 1, Bytes(width, sheet_background));
        return rows[at];
    }
    // Room for a cell of the width: the place of its frame's top left.
    std::pair<std::uint32_t, std::uint32_t> place(std::uint32_t box_width) {
        if (x + box_width + cell_gap > width) {
            x = cell_gap;
            y += cell_height + cell_gap;
        }
        const std::pair at{x, y};
        x += box_width + cell_gap;
        return at;
    }
    // A cell's frame: its top and bottom rows and its right column, and its left column unless
    // the cell's first column is the glyph's own. A glyph's ink may stand in the frame's top row
    // (the row still joins the cell's columns for the builder, which takes the ink for ink).
    void frame(std::uint32_t left, std::uint32_t top, std::uint32_t box_width, bool left_column = true) {
        for (std::uint32_t r = 0; r < cell_height; ++r) {
            Bytes& line = row(top + r);
            if (r == 0 || r + 1 == cell_height) {
                std::fill_n(line.begin() + left, box_width, sheet_frame);
            } else {
                line[left + box_width - 1] = sheet_frame;
                if (left_column) line[left] = sheet_frame;
            }
        }
    }
    std::vector<Bytes> finished() {
        row(y + cell_height + cell_gap - 1);
        return rows;
    }
};

char32_t first_character(const std::string& utf8) {
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[k])); };
    if (utf8.empty()) return 0;
    if (byte(0) < 0x80) return byte(0);
    if (byte(0) < 0xE0) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// The glyphs' size: an em of a little over half the cell, which sets the menus' texts as narrow
// as the screens' places for them leave room for (a label, then its value and unit, then the next
// label right-aligned) and keeps the typeface's ascent and descent inside the frame.
constexpr double em_of_cell = 0.58;
// How far the small letters' ascenders rise above the capitals at these sizes, at most.
constexpr long ascender_rows = 2;

void fit_size(FT_Face face, std::uint16_t cell_height) {
    const long inside = cell_height - 2;
    for (long em = std::lround(cell_height * em_of_cell); em > 4; --em) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) continue;
        const long ascent = face->size->metrics.ascender >> 6, descent = -(face->size->metrics.descender >> 6);
        if (ascent + descent <= inside) return;
    }
    throw std::runtime_error("a font cell too low for any size of the typeface");
}

// A glyph's coverage at a pixel of FreeType's bitmap (0 to 255). A sharpened font's coverage from
// `sharp_low` to `sharp_high` is stretched over the whole range: a small glyph's strokes, which
// fall across two pixels as two greys, are inked full where they cover most of a pixel.
constexpr std::uint32_t sharp_low = 20, sharp_high = 160;

std::uint32_t coverage_at(const FT_Bitmap& bitmap, unsigned row, unsigned column, bool sharpened) {
    const std::uint32_t coverage = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
    if (!sharpened) return coverage;
    if (coverage <= sharp_low) return 0;
    return std::min<std::uint32_t>(255, (coverage - sharp_low) * 255 / (sharp_high - sharp_low));
}

// The font's cells in levels, on the baseline the capitals' tops set; a code without a glyph (a
// space among them) a blank cell as wide as the space's advance, which is what the game takes for
// its width. Full coverage is `top_level`. Each cell is as wide as its glyph's ink, from the
// cell's first column: the game places a glyph by its ink's offset in the cell and advances by
// the ink's width and the typeface's spacing, its kerning closing each pair to that spacing, so
// every pair of glyphs stands one spacing apart where they come nearest, and no pixel but the
// glyph's own is drawn (width marks in a cell, as ink, would be drawn over every glyph).
std::vector<Bytes> level_rows(const SheetFont& font, std::uint8_t top_level) {
    if (font.cell_height < 8) throw std::runtime_error("a font cell lower than 8 pixels");
    const FreeTypeLibrary library;
    const FaceHandle handle(library.library, typeface_path(font.face));
    FT_Face face = handle.face;
    fit_size(face, font.cell_height);
    // The capitals' tops stand on the cell's first row, the frame's top row itself (which the
    // game draws at the text's line, where a screen's line of text starts). The small letters'
    // ascenders (b, d, f, h, k, l) rise a row or two above the capitals: those rows are folded
    // into the first, so that an f keeps its hook (cut there it reads as a t) while every text
    // keeps its place. An accent over a capital is cut there.
    if (FT_Load_Char(face, U'H', FT_LOAD_RENDER) != 0) throw std::runtime_error("the typeface has no H");
    const long baseline = face->glyph->bitmap_top;
    const std::uint32_t space_width = [&] {
        if (FT_Load_Char(face, U' ', FT_LOAD_DEFAULT) != 0) throw std::runtime_error("the typeface has no space");
        return static_cast<std::uint32_t>(std::max<long>(3, (face->glyph->advance.x + 32) >> 6));
    }();
    LevelSheet sheet;
    sheet.cell_height = font.cell_height;
    const auto blank_cell = [&] {
        const auto [left, top] = sheet.place(space_width);
        sheet.frame(left, top, space_width);
    };
    for (std::uint32_t code = first_sheet_code; code < first_sheet_code + sheet_codes; ++code) {
        const char32_t character = code_page_character(static_cast<std::uint8_t>(code));
        const FT_UInt index = character == 0 ? 0 : FT_Get_Char_Index(face, character);
        const bool drawn = index != 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
                           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
                           face->glyph->bitmap.width > 0 && face->glyph->bitmap.rows > 0;
        if (!drawn) {
            blank_cell();
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const long first_row = baseline - face->glyph->bitmap_top;
        // The bitmap's pixels that are ink in the cell: within its frame (a letter of the first
        // half of the page from its ascenders' rows on), and not the faintest fringe (which only
        // blurs a glyph).
        const long top_row = code < 0x80 ? -ascender_rows : 0;
        const auto inks = [&](unsigned r, unsigned c) {
            const long y = first_row + static_cast<long>(r);
            return y >= top_row && y + 1 < font.cell_height && coverage_at(bitmap, r, c, font.sharpened) >= least_coverage;
        };
        unsigned first_ink = bitmap.width, last_ink = 0;
        for (unsigned r = 0; r < bitmap.rows; ++r)
            for (unsigned c = 0; c < bitmap.width; ++c)
                if (inks(r, c)) first_ink = std::min(first_ink, c), last_ink = std::max(last_ink, c);
        if (first_ink > last_ink) {
            blank_cell();
            continue;
        }
        // The cell's width: its first column is its ink's (the glyph's first column is drawn at
        // the pen, so that a text ends where its laid-out width does), then its frame's right side.
        const long column_0 = -static_cast<long>(first_ink);
        const std::uint32_t box_width = last_ink - first_ink + 2;
        const auto [left, top] = sheet.place(box_width);
        sheet.frame(left, top, box_width, false);
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            for (unsigned c = 0; c < bitmap.width; ++c) {
                if (!inks(r, c)) continue;
                const auto y = static_cast<std::uint32_t>(std::max(first_row + static_cast<long>(r), 0L));
                const auto x = static_cast<std::uint32_t>(static_cast<long>(left) + column_0 + static_cast<long>(c));
                const auto level = static_cast<std::uint8_t>(
                    std::max<std::uint32_t>(1, (coverage_at(bitmap, r, c, font.sharpened) * top_level + 127) / 255));
                // A folded row's ink joins the first row's: the stronger of the two stays.
                std::uint8_t& pixel = sheet.row(top + y)[x];
                if (pixel == sheet_frame || pixel == sheet_background || pixel < level) pixel = level;
            }
        }
    }
    return sheet.finished();
}

// A sheet's own palette: grey levels for the ink and magenta for the frames, which the glyph
// builder takes for the cells' bounds.
Bytes sheet_palette() {
    Bytes palette(768, 0);
    for (std::uint32_t level = 1; level <= alpha_levels; ++level)
        std::fill_n(palette.begin() + 3 * level, 3, static_cast<std::uint8_t>(level * 17));
    palette[3 * sheet_frame] = 0xFF, palette[3 * sheet_frame + 1] = 0, palette[3 * sheet_frame + 2] = 0xFF;
    return palette;
}

Bytes sheet_file(const std::vector<Bytes>& rows, const Bytes& palette = sheet_palette()) {
    return pcx_8bit(static_cast<std::uint16_t>(rows.front().size()), static_cast<std::uint16_t>(rows.size()), rows, 0,
                    palette);
}

// The folder's fonts: the project's choice of typeface for each size. The race's font picture
// draws the result and standings pages' texts in the front end's typefaces' places: its glyphs
// are fnt21's, so that a text looks the same wherever it is drawn. The 13-pixel font (the replay
// viewer's strip: "Time", "Length", the views' names) is bold and sharpened: at its size
// (capitals 6 pixels tall, the descenders ending 8 rows down, above the strip's figures) the
// plain typeface's strokes were faint greys that read as smudges.
constexpr SheetFont fnt13{Typeface::sans_bold, 13, true}, fnt21{Typeface::sans, 21}, fnt23{Typeface::sans, 23},
    fnt27{Typeface::sans_bold, 27}, fnt22 = fnt21;

}  // namespace

std::string typeface_path(Typeface face) {
    return face == Typeface::sans ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

char32_t code_page_character(std::uint8_t code) {
    if (code < 32 || code == 127) return 0;
    const char32_t character = first_character(strings::from_windows_1252(std::string(1, static_cast<char>(code))));
    return character >= 0x80 && character < 0xA0 ? 0 : character;  // the page's holes
}

Bytes glyph_sheet(const SheetFont& font) { return sheet_file(level_rows(font, ink_levels)); }

Bytes glyph_alpha_sheet(const SheetFont& font) {
    std::vector<Bytes> rows = level_rows(font, alpha_levels);
    for (Bytes& row : rows)
        for (std::uint8_t& pixel : row)
            if (pixel == sheet_frame) pixel = sheet_background;
    return sheet_file(rows);
}

Bytes glyph_colour_sheet(const SheetFont& font) {
    std::vector<Bytes> rows = level_rows(font, alpha_levels);
    for (Bytes& row : rows)
        for (std::uint8_t& pixel : row)
            if (pixel != sheet_background && pixel != sheet_frame) pixel = 1;
    // The font picture's colours are the colour sheet's: its colour 1 white.
    Bytes palette = sheet_palette();
    std::fill_n(palette.begin() + 3, 3, std::uint8_t{0xFF});
    return sheet_file(rows, palette);
}

std::uint32_t text_colour(std::uint8_t ramp, std::uint8_t level) {
    const std::array<std::uint8_t, 3>& colour = text_ramps[ramp % text_ramps.size()].colour;
    std::uint32_t packed = 0;
    for (std::size_t c = 0; c < 3; ++c)
        packed = packed << 8 | static_cast<std::uint32_t>(panel_dark[c] + (static_cast<int>(colour[c]) - panel_dark[c]) *
                                                                             static_cast<int>(std::min(level, ink_levels)) / ink_levels);
    return packed;
}

Bytes font_palette_sheet() {
    Bytes palette(768, 0);
    for (const Ramp& ramp : text_ramps)
        for (std::uint8_t level = 0; level < 16; ++level)
            for (std::size_t c = 0; c < 3; ++c)
                palette[3 * (16 * ramp.ramp + level) + c] = static_cast<std::uint8_t>(text_colour(ramp.ramp, level) >> (16 - 8 * c));
    return pcx_8bit(4, 2, {Bytes(4, 0), Bytes(4, 0)}, 0, palette);
}

std::vector<FontFile> front_end_font_files() {
    // Drawn once a process: the same bytes every time.
    static const std::vector<FontFile> files{
        {"files/d/fnt/pal_00.pcx", font_palette_sheet()}, {"files/d/fnt/fnt13_00.pcx", glyph_sheet(fnt13)},
        {"files/d/fnt/fnt21_00.pcx", glyph_sheet(fnt21)}, {"files/d/fnt/fnt23_00.pcx", glyph_sheet(fnt23)},
        {"files/d/fnt/fnt27_00.pcx", glyph_sheet(fnt27)},
    };
    return files;
}

std::vector<FontFile> font_picture_files() {
    static const std::vector<FontFile> files{{"files/d/fnt/fnt22_00.pcx", glyph_alpha_sheet(fnt22)},
                                             {"files/d/fnt/fnt22_01.pcx", glyph_colour_sheet(fnt22)}};
    return files;
}

}  // namespace zelk::demo
