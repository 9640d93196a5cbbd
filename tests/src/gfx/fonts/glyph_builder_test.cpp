/*
 * Drives glyph_builder over tiny hand-made PCX sheets and compares the glyph table it leaves in
 * the store byte for byte with records written out by hand. A test puts sheets into the temporary
 * folder, sets up the shared build state and calls built() or run(), which hold a table in the
 * list on first use and pass the path template on; table() then reads back as many bytes as the
 * build says it wrote. The build state outlives a run, so a test that builds again must reset it
 * first. Log lines and failure codes are checked the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "font_folder.hpp"
#include "gfx/fonts/glyph_builder.hpp"
#include "zelk/core/gfx/blit.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;
using test_fonts::sheet_8bit;

// Two framed cells (magenta index 9) on background 0: ink 5, 5, 6 in a 4 x 4 cell and 7, 8 with
// a blank between them in a 5 x 3 cell.
Bytes two_cell_sheet() {
    // The frames' top-left corners are at (1, 1) and (6, 1), and a record's offsets count from
    // there: the first cell's ink starts at (2, 2), which gives the 1, 1 that opens ink_cell.
    // Zeros inside a frame are blanks, not ink.
    return sheet_8bit({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                       {0, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 0},
                       {0, 9, 5, 0, 9, 0, 9, 7, 0, 8, 9, 0},
                       {0, 9, 5, 6, 9, 0, 9, 9, 9, 9, 9, 0},
                       {0, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
}

// One cell that is its frame alone.
Bytes frame_only_sheet() {
    // The single pixel inside the frame is background, so the glyph has no ink, yet it must still
    // get a record: later glyphs would otherwise change their numbers.
    return sheet_8bit({{0, 0, 0, 0, 0}, {0, 9, 9, 9, 0}, {0, 9, 0, 9, 0}, {0, 9, 9, 9, 0}, {0, 0, 0, 0, 0}});
}

// A colour sheet of one cell whose ink 3 and 4 lies side by side, and the alpha sheet to go with it.
Bytes pair_colour_sheet() {
    // The frame is on this sheet alone; the alpha sheet has bare values at the same coordinates,
    // so 0x0F at (2, 2) belongs to ink 3 and 0x05 at (3, 2) to ink 4.
    return sheet_8bit(
        {{0, 0, 0, 0, 0, 0}, {0, 9, 9, 9, 9, 0}, {0, 9, 3, 4, 9, 0}, {0, 9, 9, 9, 9, 0}, {0, 0, 0, 0, 0, 0}});
}
Bytes pair_alpha_sheet() {
    return sheet_8bit({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0x0F, 0x05, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0}});
}

// Two pixels of ink 3 inside a 6 x 5 cell, with room around it for the softened area.
Bytes softened_sheet() {
    // Softening reaches one pixel past the frame, so the cell needs the free line it has here on
    // each side of the sheet.
    return sheet_8bit({{0, 0, 0, 0, 0, 0, 0, 0},
                       {0, 9, 9, 9, 9, 9, 9, 0},
                       {0, 9, 0, 0, 0, 0, 9, 0},
                       {0, 9, 0, 3, 3, 0, 9, 0},
                       {0, 9, 0, 0, 0, 0, 9, 0},
                       {0, 9, 9, 9, 9, 9, 9, 0},
                       {0, 0, 0, 0, 0, 0, 0, 0}});
}

// A 24-bit sheet: magenta frame, a red and a blue pixel with a blank between them.
Bytes colour_sheet() {
    using P = std::array<Bytes, 3>;
    // A row is three planes of seven bytes: red, green, blue. In the ink row column 2 has red
    // alone and column 4 blue alone, while columns 1 and 5 have both, which is the magenta of the
    // frame.
    const P blank{Bytes(7, 0), Bytes(7, 0), Bytes(7, 0)};
    const P frame{Bytes{0, 255, 255, 255, 255, 255, 0}, Bytes(7, 0), Bytes{0, 255, 255, 255, 255, 255, 0}};
    const P inks{Bytes{0, 255, 255, 0, 0, 255, 0}, Bytes(7, 0), Bytes{0, 255, 0, 0, 255, 255, 0}};
    return test::pcx_24bit(7, 5, {blank, frame, inks, frame, blank});
}

// Lays out a table as the builder should: one little-endian 32-bit offset per glyph, counted from
// the table's start, then the records back to back. The offsets are passed in rather than worked
// out here, so a test states them itself; the first must equal the index's size, such as 8 for two
// glyphs.
Bytes with_index(std::initializer_list<std::uint32_t> offsets, std::initializer_list<Bytes> records) {
    Bytes table;
    for (std::uint32_t offset : offsets)
        for (int i = 0; i < 4; ++i) table.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
    for (const Bytes& record : records) table.insert(table.end(), record.begin(), record.end());
    return table;
}

// Four head bytes (x and y offset, width, height), then the rows. Here the first row is 1, 0, 5
// (one pixel, no skip) and its closing 0; the second is 2, 0, 5, 6 and 0. Blanks after a row's
// last ink are not stored.
const Bytes ink_cell = {1, 1, 2, 2, 1, 0, 5, 0, 2, 0, 5, 6, 0};
// A gap splits a row into two runs: 7 with no skip, then 8 with a skip of 1, counted from the end
// of the run before.
const Bytes gap_cell = {1, 1, 3, 1, 1, 0, 7, 1, 1, 8, 0};
// A blank glyph has width 0 but keeps one row, which is just its closing 0. Its x offset of 3 is
// the cell's full width.
const Bytes frame_cell = {3, 2, 0, 1, 0};

class GlyphBuilder : public test_fonts::FontFolder {
  public:
    void SetUp() override {
        FontFolder::SetUp();
        scratch = {0, 4096, 0, 4096};
    }
    Status run(std::string_view path_template) {
        // A table is held once per build. The flag, and not the handle alone, decides this, so a
        // test can set it beforehand to make a handle of 0 reach glyph_builder.
        if (build.target.table == 0 && !held) {
            build.target.table = hold_glyph_table(store, list).value();
            held = true;
        }
        return glyph_builder(build, path_template, list, owner, store, scratch);
    }
    // "" when the build went through, else the failure.
    std::string built(std::string_view path_template) {
        const Status status = run(path_template);
        return status.ok() ? "" : debug_form(status.error());
    }
    // The length comes from the size the builder recorded, so a wrong size fails the comparison as
    // surely as wrong bytes do.
    Bytes table() { return read_glyph_source(store, build.target.table, 0, build.target.size).value(); }

    ListFields list{0, 4096, 0, 4096};
    SheetBuild build;
    bool held = false;
};

TEST_F(GlyphBuilder, ASeriesOfEightBitSheetsBecomesOneTable) {
    put("files/d/fnt/two_00.pcx", two_cell_sheet());
    ASSERT_EQ(built("files\\d\\fnt\\two_00.pcx"), "");
    // Short heads, runs of count, skip and pixels, rows ended by a count of 0.
    EXPECT_EQ(table(), with_index({8, 21}, {ink_cell, gap_cell}));
    // The list gives up exactly the table's size: 8 bytes of index, 13 for the first record and 11
    // for the second.
    EXPECT_EQ(list.free, 4096u - 32);

    // A second sheet appends: old glyphs keep their numbers, every old offset grows by 4.
    put("files/d/fnt/two_01.pcx", frame_only_sheet());
    // Size and table are replaced together, so this build starts empty and reads both sheets of
    // the series from the one template. The new glyph adds 4 bytes of index, moving 8 and 21 to 12
    // and 25, and its record starts at 36.
    build.target.size = 0;
    build.target.table = hold_glyph_table(store, list).value();
    ASSERT_EQ(built("files\\d\\fnt\\two_00.pcx"), "");
    EXPECT_EQ(table(), with_index({12, 25, 36}, {ink_cell, gap_cell, frame_cell}));
    EXPECT_EQ(build.target.bytes_per_pixel, 1u);
    EXPECT_EQ(build.flags & (sheet_direct_colour | sheet_long_headers), 0u);

    // One fixed file: the template is the path, used once.
    put("files/d/fnt/single.pcx", frame_only_sheet());
    build = {};
    build.flags = sheet_cut_records | sheet_one_file;
    // Resetting the build cleared the handle while the held flag is still true from the first run,
    // so run() would not hold a table here; the test must do it.
    build.target.table = hold_glyph_table(store, list).value();
    ASSERT_EQ(built("files\\d\\fnt\\single.pcx"), "");
    EXPECT_EQ(table(), with_index({4}, {frame_cell}));
}

TEST_F(GlyphBuilder, DirectColourSheetsGetLongHeadsInTheirLayoutsWidth) {
    put("files/d/fnt/rgb_00.pcx", colour_sheet());
    owner.surface.texture_layouts[2].layout =
        layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, KnownLayouts{}).layout;
    const PixelLayout five_six_five = layout_of_masks({0x1F, 0x7E0, 0xF800, 0}, KnownLayouts{}).layout;
    struct Case {
        std::uint32_t handle;
        std::uint32_t bytes_per_pixel;
        Bytes record;
    };
    // A long head is a signed 32-bit number, minus the bytes per pixel, then four 16-bit fields
    // for offsets and size. Counts, skips and the closing 0 are as wide as a pixel, 2 or 4 bytes.
    // Skips still count pixels: the blue pixel's skip is 1 in both records.
    const Case cases[] = {
        {screen_layout_handle, 2, {0xFE, 0xFF, 0xFF, 0xFF, 1,    0, 1, 0, 3, 0,    1,    0, 1,
                                   0,    0,    0,    0x00, 0xF8, 1, 0, 1, 0, 0x1F, 0x00, 0, 0}},
        {texture_layout_handle + 2, 4, {0xFC, 0xFF, 0xFF, 0xFF, 1,    0, 1, 0, 3,    0, 1, 0, 1, 0,
                                        0,    0,    0,    0,    0,    0, 0, 0, 0xFF, 0, 1, 0, 0, 0,
                                        1,    0,    0,    0,    0xFF, 0, 0, 0, 0,    0, 0, 0}},
    };
    for (const Case& c : cases) {
        build = {};
        held = false;
        build.layout_handle = c.handle;
        // Set for both cases, so the second record comes out 4 bytes wide only if its handle
        // really picks texture slot 2 over the screen's layout.
        build.screen_layout = five_six_five;
        ASSERT_EQ(built("files\\d\\fnt\\rgb_00.pcx"), "");
        EXPECT_EQ(table(), with_index({4}, {c.record})) << c.handle;
        EXPECT_EQ(build.target.bytes_per_pixel, c.bytes_per_pixel);
        EXPECT_EQ(build.flags & (sheet_direct_colour | sheet_long_headers),
                  sheet_direct_colour | sheet_long_headers);
    }
}

TEST_F(GlyphBuilder, ACutLongRecordDrawsBackWhereItsSheetHadIt) {
    put("files/d/fnt/rgb_00.pcx", colour_sheet());
    build.layout_handle = screen_layout_handle;
    build.screen_layout = layout_of_masks({0x1F, 0x7E0, 0xF800, 0}, KnownLayouts{}).layout;
    ASSERT_EQ(built("files\\d\\fnt\\rgb_00.pcx"), "");
    // The cell's top-left pixel is (1, 1) on the sheet; drawn there on a 7 x 5 16-bit canvas the
    // red and blue pixels land at (2, 2) and (4, 2).
    const GlyphSource source = glyph_record(store, 0, build.target.table, 0).value();
    Bytes canvas(7 * 5 * 2, 0);
    BufferWriter writer{canvas};
    GlyphExtent extent{};
    // The pen at (1, 1) plus the record's offset of (1, 1) puts the first pixel at (2, 2); the
    // skip of 1 puts the next at (4, 2). A canvas row is 14 bytes, and the clip covers columns 0
    // to 6 and rows 0 to 4.
    ASSERT_TRUE(blit_glyph(source_span(source), 1, 1, {}, false, {14, 2, 16}, {0, 6, 0, 4}, extent,
                           [&](std::uint64_t at, std::span<const std::uint8_t> run) { writer(at, run); })
                    .ok());
    Bytes expected(7 * 5 * 2, 0);
    // Red is 0xF800, stored low byte first, so its set byte is the second of the pixel; blue,
    // 0x001F, sets the first.
    expected[2 * (2 * 7 + 2) + 1] = 0xF8;
    expected[2 * (2 * 7 + 4)] = 0x1F;
    EXPECT_EQ(canvas, expected);
}

TEST_F(GlyphBuilder, PairsPutTheAlphaInTheHighNibbleAndLoneColourSheetsAreSoftened) {
    build.flags = sheet_cut_records | sheet_pairs;
    put("files/d/fnt/pair_00.pcx", pair_alpha_sheet());
    put("files/d/fnt/pair_01.pcx", pair_colour_sheet());
    ASSERT_EQ(built("files\\d\\fnt\\pair_00.pcx"), "");
    // Alpha 15 over colour 3 gives 0xF3, and alpha 5 over colour 4 gives 0x54.
    EXPECT_EQ(table(), with_index({4}, {{1, 1, 2, 1, 2, 0, 0xF3, 0x54, 0}}));

    // No alpha sheet at slot 0: the colour sheet's cell and its surrounding lines get an alpha of
    // 3 for a lit pixel, 2 a lit side neighbour and 1 a lit corner neighbour.
    build = {};
    build.flags = sheet_cut_records | sheet_pairs;
    held = false;
    put("files/d/fnt/soft_01.pcx", softened_sheet());
    ASSERT_EQ(built("files\\d\\fnt\\soft_00.pcx"), "");
    // The weights add up. An ink pixel has itself and one lit side neighbour, 3 + 2 = 5, so 0x53;
    // the pixel above it has one side and one corner neighbour, 2 + 1 = 3, so 0x30 with colour 0.
    // The offsets of 2 count from the grown area's corner, (0, 0) on the sheet.
    const Bytes softened = {2, 2, 4,    3,                    // in the area grown by one on every side
                            4, 0, 0x10, 0x30, 0x30, 0x10, 0,  //
                            4, 0, 0x20, 0x53, 0x53, 0x20, 0,  //
                            4, 0, 0x10, 0x30, 0x30, 0x10, 0};
    EXPECT_EQ(table(), with_index({4}, {softened}));
}

TEST_F(GlyphBuilder, LevelThreeLogsEveryRecordItsWarningsAndTheAppend) {
    // The log is read back from var/logfile.txt, so its folder must exist before the log starts.
    // TearDown puts the level back to 1 for later tests.
    std::filesystem::create_directories(dir.path() / "var");
    logfile::set_log_level(3);
    logfile::start_log();
    put("files/d/fnt/logs_00.pcx", two_cell_sheet());
    Bytes frame(260, 0), ink(260, 0);
    // Columns 2 to 257 are ink, a run of 256 pixels: one more than a one-byte count can hold.
    for (std::size_t x = 1; x < 259; ++x) frame[x] = 9, ink[x] = x == 1 || x == 258 ? 9 : 3;
    put("files/d/fnt/logs_01.pcx", sheet_8bit({Bytes(260, 0), frame, ink, frame, Bytes(260, 0)}));
    ASSERT_EQ(built("files\\d\\fnt\\logs_00.pcx"), "");
    // A record's line ends with its size and that size less the cell's area: 13 - 4 x 4 = -3, and
    // 5 - 258 x 3 = -769. The second append adds 9 bytes to the 32 there, 4 of index and 5 of
    // record.
    EXPECT_EQ(game_log(),
              "Extracting: PCX files\\d\\fnt\\logs_00.pcx 12 7 8\r\n"
              "Extracting: IMAGE 12 7 8 backdrop= 00000000 transparent= 00000009\r\n"
              "1 (4x4: 1 1) 1 1 2 2 13 -3\r\n"
              "2 (5x3: 6 1) 1 1 3 1 11 -4\r\n"
              "Appending: 00004C00 0 + 00000050 32\r\n"
              "Extracting: PCX files\\d\\fnt\\logs_01.pcx 260 5 8\r\n"
              "Extracting: IMAGE 260 5 8 backdrop= 00000000 transparent= 00000009\r\n"
              "1 (258x3: 1 1) 0 0 0 1 5 -769\r\n"
              "WARNING: Count GT 255 bytes\r\n"
              "Appending: 00004C00 32 + 00000021 9\r\n");
    // The overlong run gives a warning and not a failure: its glyph keeps its number, with a
    // record that has no runs.
    EXPECT_EQ(table(), with_index({12, 25, 36}, {ink_cell, gap_cell, {0, 0, 0, 1, 0}}));
}

TEST_F(GlyphBuilder, FailuresGiveTheirCodesAndTexts) {
    struct Case {
        const char* name;
        std::function<void(GlyphBuilder&)> arrange;
        std::uint32_t code;
        std::string text;
    };
    auto pairs = [](GlyphBuilder& t) { t.build.flags = sheet_cut_records | sheet_pairs; };
    const Case cases[] = {
        {"alpha sheet of colours",
         [&](GlyphBuilder& t) { pairs(t), t.put("files/d/fnt/f_00.pcx", colour_sheet()); }, 0x80E4F412,
         "Component colour/alpha files must be 8bit"},
        {"colour sheet of colours",
         [&](GlyphBuilder& t) {
             pairs(t), t.put("files/d/fnt/f_00.pcx", pair_alpha_sheet()),
                 t.put("files/d/fnt/f_01.pcx", colour_sheet());
             // With a layout set, the failure cannot be the missing-layout one tested below.
             t.build.layout_handle = screen_layout_handle;
         },
         0x80E4F422, "Component colour/alpha files must be 8bit"},
        {"no layout", [](GlyphBuilder& t) { t.put("files/d/fnt/f_00.pcx", colour_sheet()); }, 0,
         "no pixel layout for a sheet of components"},
        {"a layout of no kind",
         [](GlyphBuilder& t) {
             t.put("files/d/fnt/f_00.pcx", colour_sheet());
             t.build.layout_handle = texture_layout_handle + 0xFF;
         },
         0, "a pixel layout's handle that names none"},
        {"softened at the edge",
         [&](GlyphBuilder& t) {
             pairs(t),
                 t.put("files/d/fnt/f_01.pcx",
                       sheet_8bit({{0, 0, 0, 0}, {9, 9, 9, 0}, {9, 3, 9, 0}, {9, 9, 9, 0}, {0, 0, 0, 0}}));
         },
         0, "a glyph at the sheet's edge to be softened"},
        {"softened colours",
         [&](GlyphBuilder& t) {
             pairs(t), t.put("files/d/fnt/f_01.pcx", colour_sheet());
             t.build.layout_handle = screen_layout_handle;
         },
         0, "an alpha made for a sheet of components"},
        {"short buffer",
         [&](GlyphBuilder& t) {
             pairs(t), t.put("files/d/fnt/f_00.pcx", pair_alpha_sheet());
             t.owner.buffers[0].bytes->resize(1'000'000);
         },
         0, "a picture buffer shorter than two halves"},
        {"not a picture", [](GlyphBuilder& t) { t.put("files/d/fnt/f_00.pcx", Bytes(10, 1)); }, 0x80E4F010,
         "the picture files\\d\\fnt\\f_00.pcx could not be read"},
        {"table list full",
         [](GlyphBuilder& t) {
             t.put("files/d/fnt/f_00.pcx", two_cell_sheet());
             // Holding an empty table must still succeed with 10 bytes free, as run() takes its
             // value unchecked; the 32 bytes of the finished table are what does not fit.
             t.list.free = 10;
         },
         0x80E48012, ""},
        {"scratch full",
         [](GlyphBuilder& t) {
             t.put("files/d/fnt/f_00.pcx", two_cell_sheet());
             t.scratch = {0, 80, 0, 80};
         },
         0x80E48011, ""},
        {"no table",
         [](GlyphBuilder& t) {
             t.put("files/d/fnt/f_00.pcx", two_cell_sheet());
             t.held = true;
         },
         0x80E48077, ""},
        {"a table whose index is wrong",
         [](GlyphBuilder& t) {
             t.put("files/d/fnt/f_00.pcx", two_cell_sheet());
             t.build.target.table = hold_glyph_table(t.store, t.list).value();
             // A first offset of 6 matches the table's size but cannot be an index's size, which
             // is a multiple of 4.
             ASSERT_TRUE(write_glyph_source(t.store, t.build.target.table, 0, Bytes{6, 0, 0, 0, 0, 0}).ok());
             t.build.target.size = 6;
         },
         0x80E48077, "a glyph table whose first offset is not its index's size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sheets left from the case before would change the outcome: the softening cases need
        // f_00.pcx to be absent, or it would be taken as their alpha sheet.
        std::filesystem::remove_all(dir.path() / "files");
        build = {};
        held = false;
        list = {0, 4096, 0, 4096};
        scratch = {0, 4096, 0, 4096};
        c.arrange(*this);
        const Status status = run("files\\d\\fnt\\f_00.pcx");
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().code, c.code);
        EXPECT_EQ(status.error().text, c.text);
        // A case that shrank the picture buffer has it allocated afresh, or the cases after it
        // would fail on the short buffer instead of on their own fault.
        if (owner.buffers[0].bytes->size() != picture_buffer_usable + 5056) {
            free_picture_buffer(owner);
            ASSERT_TRUE(allocate_picture_buffer(owner).ok());
        }
    }
}

}  // namespace
}  // namespace zelk::gfx
