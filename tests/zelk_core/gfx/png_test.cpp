/*
 * Checks the PNG reader piece by piece, then the writer against it, then the icon decoder on whole
 * files. The reader's steps run in a fixed order: png_chunks finds offsets into the file,
 * png_inflate fills a buffer holding one filter byte plus the pixel bytes per row, and
 * png_unfilter works in that same buffer and packs the rows at its front. Damaged input comes back
 * as an error with a fixed text, while png_write panics on a wrong pixel count. The expected texts
 * are compared word for word, so rewording one in the reader breaks these tests.
 */
#include "zelk/core/gfx/png.hpp"

#include <gtest/gtest.h>

#include "zelk/core/gfx/png_write.hpp"
#include "zelk/test/png_files.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;

// Puts the chunks down in the order given and adds no IEND of its own, so a test can build files
// whose chunks are missing, repeated or misplaced.
Bytes with_chunks(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    Bytes file = test::png_signature_bytes();
    for (const auto& [type, data] : chunks) test::png_chunk(file, type, data);
    return file;
}

TEST(PngChunks, FindsHeaderPaletteAndData) {
    Bytes palette(48, 7);
    const Bytes file = test::png_file(2, 2, 3, Bytes{0, 1, 2, 3}, palette, false);
    // Pad so the 768-byte palette read stays inside the file.
    Bytes padded = file;
    padded.resize(file.size() + 800, 0);
    const auto walked = png_chunks(padded);
    ASSERT_TRUE(walked.ok());
    ASSERT_TRUE(walked->has_value());
    // Two layers are unwrapped: the outer result says whether the file was refused, the inner
    // optional whether it is a PNG at all.
    const PngChunks& found = **walked;
    EXPECT_TRUE(found.has_header);
    EXPECT_EQ(found.width, 2u);
    EXPECT_EQ(found.height, 2u);
    EXPECT_EQ(found.colour_type, 3u);
    EXPECT_TRUE(found.has_palette);
    // Offsets point at a chunk's data, past its length and type. The signature takes 8 bytes and
    // the IHDR chunk 25 (4 length, 4 type, 13 data, 4 CRC), so the palette starts at 8 + 25 + 8 =
    // 41.
    EXPECT_EQ(found.palette_offset, 8u + 25 + 8);
    EXPECT_TRUE(found.has_data);
    // The whole PLTE chunk is 12 + 48 = 60 bytes, which puts the IDAT data at 33 + 60 + 8 = 101.
    EXPECT_EQ(found.data_offset, 8u + 25 + 12 + 48 + 8);
}

TEST(PngChunks, NotAPngAndRefusals) {
    // Eight bytes of another format are no error: the result is ok and holds an empty optional.
    // The three-byte file below is refused instead, being too short to compare.
    EXPECT_FALSE(png_chunks(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0})->has_value());
    const Bytes header = test::png_ihdr(4, 4, 8, 2);
    const Bytes data = test::zlib_compress(Bytes(13, 0));
    struct Case {
        const char* name;
        Bytes file;
        const char* refusal;
    };
    Bytes truncated = with_chunks({{"IHDR", header}, {"IDAT", data}});  // no IEND
    Bytes cut = with_chunks({{"IHDR", header}, {"IDAT", data}, {"IEND", {}}});
    // IEND takes 12 of these 20 bytes; the other 8 are the CRC of the IDAT and the last 4 bytes of
    // its data, so the IDAT's own length now runs past the end.
    cut.resize(cut.size() - 20);
    Bytes huge_length = test::png_signature_bytes();
    // Added up in 32 bits, 8 + 12 + 0xFFFFFFF0 would wrap to 4 and seem to lie inside the file, so
    // the bounds check must not wrap.
    test::put_be32(huge_length, 0xFFFFFFF0u);
    huge_length.insert(huge_length.end(), {'I', 'H', 'D', 'R'});
    // In the last case the palette data starts at 41 in a file of 105 bytes. Only 64 bytes remain,
    // fewer than the 768 the reader takes whatever the chunk's length says.
    const Case cases[] = {
        {"short", Bytes{0x89, 'P', 'N'}, "a PNG file shorter than its signature"},
        {"no IEND", truncated, "a PNG chunk past the end of the file"},
        {"cut", cut, "a PNG chunk past the end of the file"},
        {"huge length", huge_length, "a PNG chunk past the end of the file"},
        {"two IDAT", with_chunks({{"IHDR", header}, {"IDAT", data}, {"IDAT", data}, {"IEND", {}}}),
         "more than one PNG data chunk, or one before the header"},
        {"IDAT first", with_chunks({{"IDAT", data}, {"IHDR", header}, {"IEND", {}}}),
         "more than one PNG data chunk, or one before the header"},
        {"IHDR after IDAT", with_chunks({{"IHDR", header}, {"IDAT", data}, {"IHDR", header}, {"IEND", {}}}),
         "a PNG header out of place"},
        {"short IHDR", with_chunks({{"IHDR", Bytes(10, 0)}, {"IEND", {}}}), "a PNG header out of place"},
        {"16-bit", with_chunks({{"IHDR", test::png_ihdr(4, 4, 16, 2)}, {"IEND", {}}}),
         "a PNG bit depth other than 8"},
        {"palette at the end", with_chunks({{"IHDR", header}, {"PLTE", Bytes(48, 1)}, {"IEND", {}}}),
         "a PNG palette past the end of the file"},
    };
    for (const auto& c : cases) {
        const auto walked = png_chunks(c.file);
        ASSERT_FALSE(walked.ok()) << c.name;
        EXPECT_EQ(walked.error().text, c.refusal) << c.name;
    }
}

TEST(PngChunks, LaterHeaderReplacesAndColourTypeKeepsLowBits) {
    // A second IHDR is accepted here because no IDAT stands before it. Its colour type 0x0B is
    // 1011 in binary and is reported as 3, and the tEXt chunk between is passed over.
    const Bytes file = with_chunks({{"IHDR", test::png_ihdr(4, 4, 8, 2)}, {"tEXt", Bytes{1, 2}},
                                    {"IHDR", test::png_ihdr(9, 5, 8, 0x0B)}, {"IEND", {}}});
    const auto walked = png_chunks(file);
    ASSERT_TRUE(walked.ok());
    EXPECT_EQ((*walked)->width, 9u);
    EXPECT_EQ((*walked)->colour_type, 3u);
    EXPECT_FALSE((*walked)->has_data);
}

TEST(PngInflate, AcceptsWrongCheckAndFullBufferRefusesBadData) {
    const Bytes raw = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes packed = test::zlib_compress(raw);
    Bytes out(8);
    ASSERT_TRUE(png_inflate(packed, out).ok());
    EXPECT_EQ(out, raw);

    Bytes wrong_check = packed;
    // The last byte of a zlib stream belongs to its Adler-32 check, so the data itself is still
    // whole and must be accepted.
    wrong_check.back() ^= 0xFF;
    Bytes out2(8);
    EXPECT_TRUE(png_inflate(wrong_check, out2).ok());
    EXPECT_EQ(out2, raw);

    // The buffer's size sets how much is wanted: with room for 5 of the 8 bytes, inflating stops
    // when it is full and still succeeds.
    Bytes small(5);
    EXPECT_TRUE(png_inflate(packed, small).ok());
    EXPECT_EQ(small, (Bytes{1, 2, 3, 4, 5}));

    // Four bytes are the 2-byte zlib header and the start of the deflate data, so the input runs
    // out before the output is full.
    Bytes cut(packed.begin(), packed.begin() + 4);
    Bytes out3(8);
    EXPECT_EQ(png_inflate(cut, out3).error().text, "PNG data that does not inflate cleanly");
    EXPECT_FALSE(png_inflate(Bytes{0x12, 0x34, 0x56}, out3).ok());
}

TEST(PngUnfilter, UndoesEachFilterAndPacksRows) {
    // Two rows of 2 pixels x 1 byte (bytes a pixel 1); row 0 Sub, row 1 of each filter.
    struct Case {
        std::uint8_t filter;
        Bytes row1;
        Bytes want1;
    };
    // Row 0 after Sub of {10, 5}: {10, 15}.
    const Case cases[] = {
        {0, {3, 4}, {3, 4}},
        {1, {3, 4}, {3, 7}},
        {2, {3, 250}, {13, 9}},               // 15 + 250 wraps to 9
        {3, {3, 4}, {8, 4 + (8 + 15) / 2}},   // (left + above) >> 1
        {4, {3, 4}, {13, static_cast<std::uint8_t>(4 + 15)}},
    };
    for (const auto& c : cases) {
        // Each row is its filter byte and two data bytes. For the Average case, row 1 gives 3 + (0
        // + 10) / 2 = 8, then 4 + (8 + 15) / 2 = 15, with the sum halved before it is added.
        Bytes rows = {1, 10, 5, c.filter, c.row1[0], c.row1[1]};
        ASSERT_TRUE(png_unfilter(rows, 2, 2, 1).ok());
        // Only the first 4 bytes are compared, since the two filter bytes are squeezed out and the
        // tail of the buffer is left over.
        EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 4), (Bytes{10, 15, c.want1[0], c.want1[1]}))
            << int(c.filter);
    }
}

TEST(PngUnfilter, PaethTiesAndRefusals) {
    // Row 1, byte 1: left 0, above 30, upper left 10 -> distances 20, 10, 10: above beats
    // upper left on the tie. Byte 0 (above 10) comes out 246 + 10 = 0.
    Bytes rows = {0, 10, 30, 4, 246, 1};
    ASSERT_TRUE(png_unfilter(rows, 2, 2, 1).ok());
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 4), (Bytes{10, 30, 0, 31}));
    // A given prior row stands above the first row.
    Bytes first = {2, 5, 6};
    const Bytes prior = {100, 200};
    ASSERT_TRUE(png_unfilter(first, 2, 1, 1, prior).ok());
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 2), (Bytes{105, 206}));
    Bytes bad = {5, 1, 2};
    EXPECT_EQ(png_unfilter(bad, 2, 1, 1).error().text, "a PNG row filter above 4");
    // Two rows of 2 bytes need 2 x (2 + 1) = 6 bytes, and only 3 are here.
    Bytes shorter = {0, 1, 2};
    EXPECT_EQ(png_unfilter(shorter, 2, 2, 1).error().text, "PNG rows past their buffer");
    Bytes none;
    EXPECT_TRUE(png_unfilter(none, 2, 0, 1).ok());
}

TEST(PngWrite, TwoByOneLayoutAndChecksums) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6};
    const Bytes file = png_write(2, 1, pixels);
    ASSERT_GT(file.size(), 8u + 25 + 12 + 12);
    EXPECT_TRUE(std::equal(png_signature.begin(), png_signature.end(), file.begin()));
    // IHDR
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 16), (Bytes{0, 0, 0, 13, 'I', 'H', 'D', 'R'}));
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 29), test::png_ihdr(2, 1, 8, 2));
    // IEND is the last 12 bytes, with the CRC of its type alone.
    Bytes iend;
    test::png_chunk(iend, "IEND", {});
    EXPECT_EQ(Bytes(file.end() - 12, file.end()), iend);
    // Literal bytes back up the comparison above: a CRC mistake shared by the writer and the
    // test's chunk builder would pass that one but not this.
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0xAE, 0x42, 0x60, 0x82}));
    // Every chunk's CRC is right, and the one IDAT inflates back to the filtered rows.
    const auto walked = png_chunks(file);
    ASSERT_TRUE(walked.ok() && walked->has_value());
    const PngChunks& found = **walked;
    Bytes idat(file.begin() + static_cast<std::ptrdiff_t>(found.data_offset),
               file.begin() + static_cast<std::ptrdiff_t>(found.data_offset + found.data_length));
    // The leading 0 is the row's filter byte (None), followed by the two pixels unchanged.
    EXPECT_EQ(test::zlib_uncompress(idat, 64), (Bytes{0, 1, 2, 3, 4, 5, 6}));
    std::size_t at = 8;
    while (at < file.size()) {
        const std::uint32_t length = file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        Bytes again;
        test::png_chunk(again, std::string(file.begin() + at + 4, file.begin() + at + 8),
                        Bytes(file.begin() + at + 8, file.begin() + at + 8 + length));
        // Rebuilding the chunk from its type and data recomputes the CRC, so equality covers
        // length, type, data and checksum together.
        EXPECT_EQ(again, Bytes(file.begin() + at, file.begin() + at + 12 + length));
        at += 12 + length;
    }
}

TEST(PngWrite, WrongPixelCountPanics) {
    // A 2 x 2 picture needs 12 bytes, and 11 is one short. The caller broke the precondition, so
    // this throws and returns no error value.
    EXPECT_THROW((void)png_write(2, 2, Bytes(11)), Panic);
}

TEST(PngWrite, ReadsBackThroughTheReaderPieces) {
    Bytes pixels;
    for (int i = 0; i < 3 * 5 * 4; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 7));
    const Bytes file = png_write(5, 4, pixels);
    // The copy matters: the result of png_chunks is a temporary, and a reference into it would
    // dangle after this statement.
    const auto found = **png_chunks(file);
    // Four rows of 5 x 3 = 15 bytes, each with its filter byte, make 64 bytes; after unfiltering
    // the first 60 are the pixels.
    Bytes rows(4 * (15 + 1));
    ASSERT_TRUE(png_inflate(std::span(file).subspan(found.data_offset, found.data_length), rows).ok());
    ASSERT_TRUE(png_unfilter(rows, 15, 4, 3).ok());
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 60), pixels);
}

}  // namespace
}  // namespace zelk::gfx

namespace zelk::gfx {
namespace {

TEST(IconPng, JoinsDataChunksAndUnfilters) {
    test::Bytes pixels(512 * 512 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 / 7);
    test::Bytes raw = test::png_raw_rows(pixels, 1536);
    raw[1537] = 1;  // row 1 uses Sub: its bytes come out as running sums
    const test::Bytes packed = test::zlib_compress(raw);
    auto file_of = [&](const test::Bytes& data) {
        test::Bytes file = test::png_signature_bytes();
        test::png_chunk(file, "IHDR", test::png_ihdr(512, 512, 8, 2));
        // The split falls in the middle of one zlib stream, so neither half inflates alone and the
        // decoder has to join them first. png_chunks refuses a second IDAT, so the icon path
        // cannot rely on its rule.
        const std::size_t half = data.size() / 2;
        test::png_chunk(file, "IDAT", test::Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(half)));
        test::png_chunk(file, "IDAT", test::Bytes(data.begin() + static_cast<std::ptrdiff_t>(half), data.end()));
        test::png_chunk(file, "IEND", {});
        return file;
    };
    const auto icon = decode_icon_png(file_of(packed));
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->size(), 786'432u);
    EXPECT_EQ(test::Bytes(icon->begin(), icon->begin() + 1536), test::Bytes(pixels.begin(), pixels.begin() + 1536));
    // Sub adds the byte one pixel back, 3 bytes here, so byte 3 of the row gains the value of byte
    // 0, modulo 256.
    EXPECT_EQ((*icon)[1536 + 3], static_cast<std::uint8_t>(pixels[1536 + 3] + pixels[1536]));
    EXPECT_EQ((*icon)[786'431], pixels[786'431]);

    // Too few rows, a bad filter and a broken file all give none.
    const test::Bytes few = test::zlib_compress(test::Bytes(raw.begin(), raw.end() - 1));
    EXPECT_FALSE(decode_icon_png(file_of(few)).has_value());
    test::Bytes bad_filter = raw;
    bad_filter[0] = 9;
    EXPECT_FALSE(decode_icon_png(file_of(test::zlib_compress(bad_filter))).has_value());
    test::Bytes cut = file_of(packed);
    // Half the file ends inside the data of the first IDAT, so that chunk's length points past the
    // end.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(decode_icon_png(cut).has_value());
}

}  // namespace
}  // namespace zelk::gfx
