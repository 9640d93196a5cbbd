/*
 * Checks the picture buffer itself, then the PCX loading that fills it. The fixture gives each
 * test a temporary folder, an owner with buffer 1 allocated and a room of 800 x 600; a test writes
 * a file with put, loads it and compares what the owner then holds. Buffer numbers start at 1, so
 * number 1 is buffers[0] and 0 stands for no buffer. new_log_lines returns what was written since
 * its last call, so loads and log reads must keep their order.
 */
#include <gtest/gtest.h>

#include "gfx/pictures/read_pcx_8bit.hpp"
#include "picture_fixture.hpp"
#include "strings/language_owner.hpp"
#include "strings/language_text.hpp"

namespace zelk::gfx::test_support {
namespace {

// Colour of palette index i in the builder's default palette.
std::uint32_t colour(int i) { return std::uint32_t(i) << 16 | std::uint32_t(255 - i) << 8 | std::uint32_t(i / 2); }

using PictureBufferTest = PictureTest;

// The allocation is larger than the size charged to the memory count, and the usable part is
// smaller than both: 800 x 600 pixels of four bytes are 1'920'000. Freeing must give back exactly
// what was charged.
TEST_F(PictureBufferTest, StartUpAllocatesBufferOneWithItsRealSizes) {
    EXPECT_EQ(owner.buffers[0].bytes->size(), 1'925'056u);
    // counted_before is a fixture member, so it was taken before SetUp allocated the buffer.
    EXPECT_EQ(memory::counters().current - counted_before.current, 1'923'200u);
    EXPECT_EQ(memory::counters().total - counted_before.total, 1'923'200u);
    EXPECT_EQ(owner.usable_size, 1'920'000u);
    EXPECT_EQ(owner.picture_buffer, 1u);
    EXPECT_EQ(owner.buffers[0].generation.load(), 1u);
    free_picture_buffer(owner);
    EXPECT_EQ(memory::counters().current, counted_before.current);
    EXPECT_EQ(owner.picture_buffer, 0u);
}

TEST_F(PictureBufferTest, NumbersLocksAndMissingSlots) {
    EXPECT_EQ(read_picture_buffer(owner, 0, 0, 4).error().text, "no picture buffer");
    EXPECT_EQ(read_picture_buffer(owner, 4, 0, 4).error().text, "no picture buffer");
    EXPECT_EQ(read_picture_buffer(owner, 2, 0, 4).error().text, "a picture buffer that was never allocated");
    // These four bytes would end at 1'925'057, one past the allocation.
    EXPECT_EQ(read_picture_buffer(owner, 1, 1'925'053, 4).error().text, "a read past the picture buffer");
    {
        // While this hold lives, another access to the buffer returns an error instead of waiting.
        // The block ends the hold; otherwise the write below would be refused too.
        auto held = hold_picture_buffer(owner, 1);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(read_picture_buffer(owner, 1, 0, 4).error().text, "a table reached again inside its own step");
    }
    EXPECT_TRUE(write_picture_buffer(owner, 1, 0, Bytes{1, 2, 3, 4}).ok());
    EXPECT_EQ(owner.buffers[0].generation.load(), 2u);
    EXPECT_EQ(*read_picture_buffer(owner, 1, 0, 4), (Bytes{1, 2, 3, 4}));
}

TEST_F(PictureBufferTest, ToneAndRowTable) {
    // Pixel 0 top byte 0 stays; pixel 1 doubles to the ceiling; pixel 2 turns dark and takes c.
    const Bytes pixels = {10, 20, 200, 0, 10, 20, 200, 1, 2, 1, 3, 0xFF};
    ASSERT_TRUE(write_picture_buffer(owner, 1, 0, pixels).ok());
    // 512 doubles on a scale where 256 is one: 10 becomes 20, and 200 would be 400 but stops at
    // 255. The last argument, 256, leaves the saturation unchanged.
    auto ramp = tone_picture_buffer(owner, 1, 3, 0x00ABCDEF, 512, 256);
    ASSERT_TRUE(ramp.ok());
    EXPECT_EQ((*ramp)[10], 20);
    EXPECT_EQ((*ramp)[200], 255);
    // The bytes lie in the order blue, green, red, top, so 10, 20, 200, 0 reads as 0x00C8140A. In
    // pixel 2 the given colour replaces the lower three bytes and the top byte 0xFF stays.
    EXPECT_EQ(pixel(0), 0x00C8140Au);
    EXPECT_EQ(pixel(1), 0x01FF2814u);
    EXPECT_EQ(pixel(2), 0xFFABCDEFu);
    // Saturation 0 makes grey.
    ASSERT_TRUE(write_picture_buffer(owner, 1, 0, Bytes{30, 60, 90, 1}).ok());
    // 30, 60 and 90 all become 60 (0x3C), and the top byte 1 is kept.
    ASSERT_TRUE(tone_picture_buffer(owner, 1, 1, 0, 256, 0).ok());
    EXPECT_EQ(pixel(0), 0x013C3C3Cu);

    // The table has room for 602 rows, and zero rows are refused too. An entry is the row number
    // times the pitch.
    EXPECT_EQ(set_row_table(3200, 603, owner).error().text, "a row count the row table has no room for");
    EXPECT_FALSE(set_row_table(3200, 0, owner).ok());
    ASSERT_TRUE(set_row_table(3200, 602, owner).ok());
    EXPECT_EQ(owner.row_table[601], 601u * 3200);
}

using PcxLoadTest = PictureTest;

TEST_F(PcxLoadTest, EightBitPictureFillsTheBufferAndTheDescription) {
    // PCX can store 200 only behind a count byte, because a byte of 0xC0 or more is itself a
    // count. The second row therefore exercises the run decoding.
    put("files/d/gfx/a.pcx", test::pcx_8bit(3, 2, {{1, 2, 3}, {200, 200, 4}}));
    // The file lies under lower-case folders, so the loader has to map both the backslashes and
    // the capitals.
    ASSERT_EQ(*load("files\\D\\GFX\\a.pcx"), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0x800u);
    // The indices are turned into four-byte colours, hence 32 bits and a pitch of 3 x 4 = 12.
    EXPECT_EQ(owner.picture, (PictureDescription{3, 2, 32, 12, 1, 0}));
    EXPECT_EQ(owner.palette[200], colour(200));
    EXPECT_EQ(owner.header_width, 3u);
    EXPECT_EQ(owner.planes, 1u);
    const std::uint32_t want[] = {colour(1), colour(2), colour(3), colour(200), colour(200), colour(4)};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(pixel(i), want[i]) << i;
    EXPECT_EQ(owner.buffers[0].generation.load(), 2u);
    EXPECT_TRUE(new_log_lines().empty());
}

TEST_F(PcxLoadTest, TwentyFourBitPicture) {
    // A row stores its red, green and blue planes one after another. Pixel 3 is the second column
    // of the second row and takes 8, 10 and 12.
    put("b.pcx", test::pcx_24bit(2, 2, {{Bytes{1, 2}, Bytes{3, 4}, Bytes{5, 6}}, {Bytes{7, 8}, Bytes{9, 10}, Bytes{11, 12}}}));
    ASSERT_EQ(*load("b.pcx"), LoadResult::Loaded);
    EXPECT_EQ(owner.picture, (PictureDescription{2, 2, 32, 8, 1, 0}));
    EXPECT_EQ(pixel(0), 0x00010305u);
    EXPECT_EQ(pixel(3), 0x00080A0Cu);
}

TEST_F(PcxLoadTest, LargePictureIsCutToTheRoom) {
    std::vector<Bytes> rows(768, Bytes(1024, 7));
    // Column 799 is the last one kept and column 800 the first one cut, so an 8 in the buffer
    // would mean a cut in the wrong place.
    for (auto& row : rows) row[799] = 9, row[800] = 8;
    put("big.pcx", test::pcx_8bit(1024, 768, rows));
    ASSERT_EQ(*load("big.pcx"), LoadResult::Loaded);
    EXPECT_EQ(owner.picture, (PictureDescription{800, 600, 32, 3200, 1, 0}));
    EXPECT_EQ(pixel(799), colour(9));
    EXPECT_EQ(pixel(800), colour(7));  // row 1 starts after 800 pixels: the rest of row 0 dropped
    EXPECT_EQ(pixel(600 * 800 - 1), colour(9));
}

TEST_F(PcxLoadTest, LineLengthsAboveAndBelowTheWidth) {
    // 642 values a row for 641 pixels: one value a row is dropped.
    std::vector<Bytes> rows(2, Bytes(642, 1));
    rows[0][641] = 5;
    rows[1][0] = 2;
    // The last argument is the line length stored in the file. The 5 in the extra column must not
    // reach pixel 641, where row 1 begins with its 2.
    put("w.pcx", test::pcx_8bit(641, 2, rows, 642));
    ASSERT_EQ(*load("w.pcx"), LoadResult::Loaded);
    EXPECT_EQ(pixel(640), colour(1));
    EXPECT_EQ(pixel(641), colour(2));
    // 300 values a row for 320 pixels: each row writes 300, the next starts 20 pixels early.
    std::vector<Bytes> short_rows(2, Bytes(300, 1));
    short_rows[1][0] = 6;
    put("s.pcx", test::pcx_8bit(320, 2, short_rows, 300));
    ASSERT_EQ(*load("s.pcx"), LoadResult::Loaded);
    EXPECT_EQ(pixel(300), colour(6));
}

TEST_F(PcxLoadTest, CountByteC0AndDataEndingEarly) {
    // 0xC0 is a count byte with a count of zero. Its run is not skipped: 3 fills pixel 0, and the
    // 5 fills the other seven pixels, across the end of the first row.
    Bytes file = test::pcx_header(4, 2, 1, 4);
    for (const std::uint8_t b : {3, 0xC0, 5}) file.push_back(b);
    const Bytes palette = test::pcx_palette();
    file.insert(file.end(), palette.begin(), palette.end());
    put("c0.pcx", file);
    ASSERT_EQ(*load("c0.pcx"), LoadResult::Loaded);
    EXPECT_EQ(pixel(0), colour(3));
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(pixel(i), colour(5)) << i;

    // Only the palette follows the header, all of it below 0xC0 (max 191): 768 pixels of
    // palette bytes, then index 0 for the rest.
    Bytes ends = test::pcx_header(100, 10, 1, 100);
    // These 768 bytes serve both as pixel data and as the palette, and cover 768 of the 1000
    // pixels. Byte 767 is 767 % 100 = 67, hence palette colour 67 below.
    ends.resize(128 + 768);
    for (std::size_t i = 0; i < 768; ++i) ends[128 + i] = static_cast<std::uint8_t>(i % 100);
    put("end.pcx", ends);
    ASSERT_EQ(*load("end.pcx"), LoadResult::Loaded);
    EXPECT_EQ(pixel(767), owner.palette[67]);
    EXPECT_EQ(pixel(768), owner.palette[0]);
    EXPECT_EQ(pixel(999), owner.palette[0]);
}

// Failures of this kind give a log line without a notice, and a missing file gives no line at all.
TEST_F(PcxLoadTest, OutcomeCodesAreLoggedWithTheirReasons) {
    Bytes four_planes = test::pcx_8bit(2, 2, {{1, 1}, {1, 1}});
    // Byte 65 of a PCX header is the number of planes.
    four_planes[65] = 4;
    put("four.pcx", four_planes);
    Bytes hundred = test::pcx_header(2, 2, 1, 2);
    hundred.resize(100);
    put("short.pcx", hundred);

    EXPECT_EQ(*load("missing.pcx"), LoadResult::NotLoaded);
    EXPECT_TRUE(new_log_lines().empty());

    EXPECT_EQ(*load("four.pcx"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines(),
              std::vector<std::string>{"gfx: the picture four.pcx was not read: the number of planes is not one the game reads"});

    EXPECT_EQ(*load("short.pcx"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines(),
              std::vector<std::string>{"gfx: the picture short.pcx was not read: the palette could not be read"});
    // The 100 bytes present are copied and the 28 missing ones are zeros in the header copy.
    Bytes want_header = hundred;
    want_header.resize(128, 0);
    EXPECT_EQ(Bytes(owner.header_copy.begin(), owner.header_copy.end()), want_header);
}

// load_picture turns these refusals into NotLoaded, so the reason is found in the log, where the
// picture appears without its folder.
TEST_F(PcxLoadTest, RefusalsAreReportedAsPicturesThatCannotBeUsed) {
    put("files/ok.pcx", test::pcx_8bit(2, 1, {{1, 1}}));
    owner.picture_buffer = 0;
    EXPECT_EQ(*load("files\\ok.pcx"), LoadResult::NotLoaded);
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "gfx: the picture ok.pcx cannot be used: no picture buffer");
    EXPECT_EQ(lines[1], "notice: The picture ok.pcx could not be read and is shown as missing.");
    // The notice comes once a run; the log line every time.
    EXPECT_EQ(*load("files\\ok.pcx"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines(), std::vector<std::string>{"gfx: the picture ok.pcx cannot be used: no picture buffer"});

    // A picture larger than a small buffer: only whole pixels inside are written.
    owner.picture_buffer = 2;
    // Ten bytes hold two whole pixels. The third would need bytes 8 to 11, so none of it is
    // written, while the two before it stay in the buffer.
    owner.buffers[1].bytes.emplace(10, 0xEE);
    put("wide.pcx", test::pcx_8bit(3, 1, {{1, 2, 3}}));
    EXPECT_EQ(*load("wide.pcx"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines().at(0), "gfx: the picture wide.pcx cannot be used: a decoded pixel past the picture buffer");
    EXPECT_EQ(pixel(1, 2), colour(2));
    EXPECT_EQ((*owner.buffers[1].bytes)[8], 0xEE);
}

TEST_F(PcxLoadTest, TheNoticeOfAPictureThatCannotBeUsedIsInTheThreadsLanguage) {
    // The language's own text (Windows-1252, shown as UTF-8); an id the language lacks would be
    // the English one, which the other tests see without a language.
    strings::LanguageOwner language;
    // The literal is split after the second escape because the e that follows is a hexadecimal
    // digit and would be read as part of it.
    language.strings.added_texts.write(
        std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x20FA,
                                                                   "L'image {} est ab\xEEm\xE9"
                                                                   "e."}}));
    language::set_thread_language(&language);
    put("files/fr.pcx", test::pcx_8bit(2, 1, {{1, 1}}));
    owner.picture_buffer = 0;
    EXPECT_EQ(*load("files\\fr.pcx"), LoadResult::NotLoaded);
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "notice: L'image fr.pcx est ab\u00EEm\u00E9e.");
    // A language without the text falls back to the English one.
    language.strings.added_texts.write(std::make_shared<strings::AddedTexts>());
    // A second file name is used so that the notice already given for fr.pcx cannot hold this one
    // back.
    put("files/en.pcx", test::pcx_8bit(2, 1, {{1, 1}}));
    EXPECT_EQ(*load("files\\en.pcx"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines().at(1), "notice: The picture en.pcx could not be read and is shown as missing.");
    // The language is local to this test, so the thread has to let go of it before it is
    // destroyed.
    language::set_thread_language(nullptr);
}

// load_pcx_indices keeps the indices of a one-plane file, one byte a pixel, so the pitch equals
// the width. The kind word tells the forms apart: 0x100 for indices, 0x800 for colour words.
TEST_F(PcxLoadTest, IndexPictures) {
    owner.kind_word = 0;
    put("i.pcx", test::pcx_8bit(3, 2, {{1, 2, 3}, {4, 5, 6}}));
    ASSERT_EQ(*load_pcx_indices("i.pcx", owner), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0x100u);
    EXPECT_EQ(owner.picture, (PictureDescription{3, 2, 8, 3, 1, 0}));
    EXPECT_EQ(Bytes(owner.buffers[0].bytes->begin(), owner.buffers[0].bytes->begin() + 6), (Bytes{1, 2, 3, 4, 5, 6}));

    // A three-plane file arrives as colours.
    put("t.pcx", test::pcx_24bit(1, 1, {{Bytes{1}, Bytes{2}, Bytes{3}}}));
    ASSERT_EQ(*load_pcx_indices("t.pcx", owner), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0x800u);
    EXPECT_EQ(pixel(0), 0x00010203u);

    // Writing past the buffer is a broken invariant: the program stops.
    owner.picture_buffer = 3;
    // The picture has six indices and this buffer four bytes. load_picture reports such a refusal
    // as NotLoaded, but load_pcx_indices raises Panic.
    owner.buffers[2].bytes.emplace(4, 0);
    try {
        (void)load_pcx_indices("i.pcx", owner);
        FAIL() << "no stop";
    } catch (const Panic& stop) {
        EXPECT_EQ(stop.message(), "gfx::picture refused: a decoded pixel past the picture buffer");
    }
    // The stream and the buffer were let go on the way out.
    owner.picture_buffer = 1;
    EXPECT_EQ(*load_pcx_indices("i.pcx", owner), LoadResult::Loaded);

    owner.picture_buffer = 1;
    put("flat.pcx", test::pcx_8bit(3, 0, {}));
    // A picture of no rows comes back as an error result, neither NotLoaded nor a Panic.
    EXPECT_EQ(load_pcx_indices("flat.pcx", owner).error().text, "a PCX picture without rows");
}

}  // namespace
}  // namespace zelk::gfx::test_support
