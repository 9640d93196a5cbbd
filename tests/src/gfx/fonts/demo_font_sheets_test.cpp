// The demo folder's font sheets, drawn from a real typeface, as the game's own font set-up cuts
// them: every code of the page a glyph, letters inked within their cells, faint edges, and the
// font picture's pair merged into glyphs of alpha levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "../typefaces/recording_sink.hpp"
#include "font_folder.hpp"
#include "gfx/fonts/blend_palette.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/test/font_sheets.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;

// A glyph record of an 8-bit table as its header, its first row's ink (each pixel's column from
// `xo` on), the pixels of the rows after it, and each row's ink (column and level).
struct ReadGlyph {
    std::uint32_t xo = 0, yo = 0, xs = 0, ys = 0;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> first_row;
    std::vector<std::uint8_t> pixels;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>> rows;
};

ReadGlyph read_glyph(GlyphStore& store, std::uint32_t table, std::uint32_t n) {
    const GlyphSource source = glyph_record(store, 0, table, n).value();
    const std::span<const std::uint8_t> record = source_span(source);
    ReadGlyph glyph{record[0], record[1], record[2], record[3], {}, {}, {}};
    std::size_t at = 4;
    for (std::uint32_t row = 0; row < glyph.ys; ++row) {
        std::uint32_t column = 0;
        glyph.rows.emplace_back();
        while (const std::uint8_t count = record[at++]) {
            column += record[at++];  // the skip
            for (std::uint32_t k = 0; k < count; ++k, ++column, ++at) {
                glyph.rows.back().emplace_back(column, record[at]);
                if (row == 0) glyph.first_row.emplace_back(column, record[at]);
                else glyph.pixels.push_back(record[at]);
            }
        }
    }
    return glyph;
}

std::uint32_t glyph_count(GlyphStore& store, std::uint32_t table) {
    const Bytes index = read_glyph_source(store, table, 0, 4).value();
    return load_colour(index.data()) / 4;
}

std::uint32_t glyph_of(char code) { return static_cast<std::uint8_t>(code) - demo::first_sheet_code; }

class DemoFontsTest : public test_fonts::FontFolder {};

TEST_F(DemoFontsTest, EveryFontCutsIntoReadableGlyphsOfThePage) {
    for (const test::SheetFile& sheet : test::front_end_font_files()) put(sheet.path, sheet.bytes);
    ASSERT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    struct Font {
        const char* name;
        std::uint32_t GlyphStore::*table;
        std::uint32_t cell_height;
    };
    for (const Font& font : {Font{"fnt13", &GlyphStore::fnt13_table, 13}, Font{"fnt21", &GlyphStore::fnt21_table, 21},
                             Font{"fnt23", &GlyphStore::fnt23_table, 23}, Font{"fnt27", &GlyphStore::fnt27_table, 27}}) {
        SCOPED_TRACE(font.name);
        const std::uint32_t table = store.*font.table;
        ASSERT_EQ(glyph_count(store, table), demo::sheet_codes);
        std::set<std::uint8_t> levels;
        for (char code : std::string_view("AZaz09gjW@.")) {
            const ReadGlyph glyph = read_glyph(store, table, glyph_of(code));
            EXPECT_GT(glyph.xs, 0u) << code;
            // The ink from the cell's first column (drawn at the pen), above the frame's bottom.
            EXPECT_EQ(glyph.xo, 0u) << code;
            EXPECT_LE(glyph.yo + glyph.ys, font.cell_height - 1) << code;
            levels.insert(glyph.pixels.begin(), glyph.pixels.end());
            for (const auto& [column, level] : glyph.first_row) levels.insert(level);
        }
        // The ink is the glyphs' coverage: faint edges and full strokes, never past the last
        // colour a lit item's blend reaches.
        EXPECT_GT(levels.size(), 8u);
        EXPECT_EQ(*levels.rbegin(), demo::ink_levels);
        EXPECT_GE(*levels.begin(), 1u);
        // A record holds its glyph's ink and nothing over or beside it: a small letter's starts
        // below the capitals' tops, and the full stop is a dot on the baseline, no wider or taller
        // than a stroke.
        const ReadGlyph capital = read_glyph(store, table, glyph_of('H')), x = read_glyph(store, table, glyph_of('x'));
        EXPECT_EQ(capital.yo, 0u) << "the capitals' tops on the text's line";
        // An f keeps the hook that tells it from a t: its top row reaches two columns and more
        // right of its stem (the column it inks most).
        const ReadGlyph f = read_glyph(store, table, glyph_of('f'));
        std::map<std::uint32_t, std::uint32_t> inked_rows;
        for (const auto& row : f.rows)
            for (const auto& [column, level] : row) ++inked_rows[column];
        const std::uint32_t stem = std::max_element(inked_rows.begin(), inked_rows.end(), [](const auto& a, const auto& b) {
                                       return a.second < b.second;
                                   })->first;
        ASSERT_FALSE(f.rows.empty());
        EXPECT_GE(f.rows.front().back().first, stem + 2) << "the f's hook";
        for (char code : std::string_view("aoxm")) EXPECT_GT(read_glyph(store, table, glyph_of(code)).yo, capital.yo) << code;
        const ReadGlyph stop = read_glyph(store, table, glyph_of('.'));
        EXPECT_LE(stop.xs, font.cell_height / 4) << "the full stop";
        EXPECT_LE(stop.ys, font.cell_height / 4) << "the full stop";
        EXPECT_EQ(stop.yo + stop.ys, x.yo + x.ys) << "the full stop on the baseline";
        // Proportional: W wider than i; the space blank and as wide as its cell.
        EXPECT_GT(read_glyph(store, table, glyph_of('W')).xs, 2 * read_glyph(store, table, glyph_of('i')).xs);
        const ReadGlyph space = read_glyph(store, table, glyph_of(' '));
        EXPECT_EQ(space.xs, 0u);
        EXPECT_GE(space.xo, 3u);
        // Letters stand on one baseline: x and z end on the same row; g reaches below it.
        const ReadGlyph g = read_glyph(store, table, glyph_of('g'));
        EXPECT_EQ(x.yo + x.ys, read_glyph(store, table, glyph_of('z')).yo + read_glyph(store, table, glyph_of('z')).ys);
        EXPECT_GT(g.yo + g.ys, x.yo + x.ys);
        // Past 127: the page's accented letters are glyphs too; its holes are blank.
        EXPECT_GT(read_glyph(store, table, 0xE9 - demo::first_sheet_code).xs, 0u);
        EXPECT_EQ(read_glyph(store, table, 0x81 - demo::first_sheet_code).xs, 0u);
    }
}

// The columns a glyph drawn with its pen at x inks on each row of its line (the row counted from
// the pen's y).
std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> inked_span(const ReadGlyph& glyph, std::int32_t x) {
    std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> rows;
    for (std::uint32_t r = 0; r < glyph.rows.size(); ++r) {
        if (glyph.rows[r].empty()) continue;
        const std::int32_t left = x + static_cast<std::int32_t>(glyph.xo + glyph.rows[r].front().first);
        rows[glyph.yo + r] = {left, x + static_cast<std::int32_t>(glyph.xo + glyph.rows[r].back().first)};
    }
    return rows;
}

// Laid out by the game (its advance by the ink's width and the typeface's spacing, its kerning),
// two glyphs never touch and stand the spacing apart where they come nearest; where one's ink
// nests beside the other's (an A beside a V, a T over an o) the kerning pulls it in past where
// their boxes alone would set it.
TEST_F(DemoFontsTest, TwoGlyphsStandTheTypefacesSpacingApartWhereTheyComeNearest) {
    for (const test::SheetFile& sheet : test::front_end_font_files()) put(sheet.path, sheet.bytes);
    ASSERT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    // The 13-pixel font's slot and the menus' 27-pixel one; the pairs that nest only in the
    // larger (the small one's glyphs are too small to nest).
    struct Pair {
        std::uint32_t slot;
        std::string_view text;
        bool nests;
    };
    for (const Pair pair : {Pair{1, "HH", false}, Pair{1, "nn", false}, Pair{1, "ll", false}, Pair{41, "HH", false},
                            Pair{41, "nn", false}, Pair{41, "ll", false}, Pair{41, "AV", true}, Pair{41, "To", true},
                            Pair{41, "LT", true}}) {
        SCOPED_TRACE(testing::Message() << "slot " << pair.slot << ": " << pair.text);
        test::RecordingSink sink(store);
        Typeface face = store.typefaces[pair.slot];
        face.alignment = 0;
        ASSERT_NE(face.flags & typeface_kerning, 0) << "the typeface kerns";
        const std::string text = std::string(pair.text) + '\0';
        ASSERT_TRUE(draw_text_via(face, text_bytes(text), 0, 0, sink).ok());
        ASSERT_EQ(sink.glyphs.size(), 2u);
        const ReadGlyph first = read_glyph(store, face.glyph_table, glyph_of(pair.text[0]));
        const ReadGlyph second = read_glyph(store, face.glyph_table, glyph_of(pair.text[1]));
        const auto left = inked_span(first, sink.glyphs[0].x), right = inked_span(second, sink.glyphs[1].x);
        std::int32_t nearest = 1000;
        for (const auto& [row, span] : right)
            if (const auto beside = left.find(row); beside != left.end())
                nearest = std::min(nearest, span.first - beside->second.second - 1);
        if (pair.nests) {
            EXPECT_GE(nearest, face.spacing);
            // Unkerned, the second box would start a spacing past the first's end.
            EXPECT_LE(sink.glyphs[1].x + static_cast<std::int32_t>(second.xo),
                      sink.glyphs[0].x + static_cast<std::int32_t>(first.xo + first.xs))
                << "the kerning pulls the second glyph in";
        } else {
            EXPECT_EQ(nearest, face.spacing);
        }
    }
}

// The colour a typeface's palette gives ink level `level`, as the screen's pixel word (low 3 bytes).
std::uint32_t ink_colour(GlyphStore& store, std::uint32_t palette, std::uint32_t level) {
    return load_colour(read_glyph_source(store, palette, 4 * level, 4).value().data()) & 0xFFFFFF;
}

// A lit menu item pulses between its plain and its lit typeface through the blended palette: at
// either end of the pulse every ink level the glyphs use takes that typeface's own colour, so the
// lit item is drawn whole in the lit colour and never loses its strokes' cores.
TEST_F(DemoFontsTest, ALitItemsPulseInksEveryLevelOfTheGlyphsInEitherTypefacesColour) {
    for (const test::SheetFile& sheet : test::front_end_font_files()) put(sheet.path, sheet.bytes);
    ASSERT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    std::set<std::uint8_t> levels;
    for (char code : std::string_view("HWag")) {
        const ReadGlyph glyph = read_glyph(store, store.fnt27_table, glyph_of(code));
        levels.insert(glyph.pixels.begin(), glyph.pixels.end());
    }
    ASSERT_FALSE(levels.empty());
    // The plain and lit typefaces of a row's items and of a column's: slots 40 and 37, 42 and 39.
    struct Pair {
        std::uint32_t plain, lit;
    };
    for (const Pair pair : {Pair{40, 37}, Pair{42, 39}}) {
        SCOPED_TRACE(testing::Message() << "slots " << pair.plain << " and " << pair.lit);
        const std::uint32_t plain = store.typefaces[pair.plain].palette, lit = store.typefaces[pair.lit].palette;
        // The pulse's two ends: the plain typeface as the base (amount bit 8) unblended, and the
        // lit one as the base unblended.
        for (const auto& [amount, own] : {std::pair{0x100u, plain}, std::pair{0u, lit}}) {
            ASSERT_TRUE(blend_palette(store, 1, screen.layout, amount, {false, pair.plain}, {false, pair.lit}).ok());
            const std::uint32_t spare = store.typefaces[typeface_slots].palette;
            for (const std::uint8_t level : levels)
                EXPECT_EQ(ink_colour(store, spare, level), ink_colour(store, own, level)) << "level " << int{level};
        }
        EXPECT_NE(ink_colour(store, plain, demo::ink_levels), ink_colour(store, lit, demo::ink_levels))
            << "the lit typeface's full ink differs from the plain one's";
    }
}

TEST_F(DemoFontsTest, TheFontPicturePairGivesGlyphsOfAlphaLevels) {
    for (const demo::FontFile& sheet : demo::font_picture_files()) put(sheet.path, sheet.bytes);
    FontPicture picture;
    picture.kilobytes = 256;
    picture.texture_kind = first_texture_kind + 1;
    owner.surface.texture_layouts[1].layout = layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0xFF000000}, KnownLayouts{}).layout;
    const Status built = build_font_picture(picture, owner, store, scratch, 1024, screen);
    ASSERT_TRUE(built.ok()) << debug_form(built.error());
    ASSERT_EQ(glyph_count(store, picture.table()), demo::sheet_codes);
    const ReadGlyph a = read_glyph(store, picture.table(), glyph_of('A'));
    ASSERT_GT(a.xs, 0u);
    std::set<std::uint8_t> alphas;
    for (std::uint8_t pixel : a.pixels) {
        EXPECT_EQ(pixel & 0x0F, 1) << "every pixel in the sheet's colour 1";
        alphas.insert(static_cast<std::uint8_t>(pixel >> 4));
    }
    // Cut as the front end's glyphs are (its texts look the same), every pixel the glyph's own:
    // none clear.
    EXPECT_EQ(a.xo, 0u);
    for (const auto& row : a.rows)
        for (const auto& [column, pixel] : row) EXPECT_GT(pixel >> 4, 0) << "column " << column;
    EXPECT_GT(alphas.size(), 4u);
    EXPECT_EQ(*alphas.rbegin(), 15u);
    // Colour 1 is white, at the pixel's alpha.
    const Bytes word = read_glyph_source(store, picture.palette_1(), 4 * 0xF1, 4).value();
    EXPECT_EQ(load_colour(word.data()), 0xFFFFFFFFu);
}

TEST(DemoFontFiles, AreTheSameBytesEveryTime) {
    for (const demo::SheetFont font : {demo::SheetFont{demo::Typeface::sans, 13}, demo::SheetFont{demo::Typeface::sans_bold, 27}}) {
        EXPECT_EQ(demo::glyph_sheet(font), demo::glyph_sheet(font));
        EXPECT_EQ(demo::glyph_alpha_sheet(font), demo::glyph_alpha_sheet(font));
    }
    EXPECT_EQ(demo::font_palette_sheet(), demo::font_palette_sheet());
}

}  // namespace
}  // namespace zelk::gfx
