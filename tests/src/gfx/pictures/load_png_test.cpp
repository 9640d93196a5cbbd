/*
 * Checks that PNG files become 32-bit colour words in the picture buffer, and where a load goes
 * when they do not. load_picture settles the path, then tries the PNG reader: NotLoaded from it
 * passes the file on to the PCX loader, while a refusal ends the load with a log line and a
 * notice. A successful PNG load also sets the owner's room and pitch code to those of the picture,
 * and this state outlives the load.
 */
#include <gtest/gtest.h>

#include <random>

#include "gfx/pictures/read_png.hpp"
#include "picture_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

using PngLoadTest = PictureTest;

// The step of 5 shares no factor with 256, so a value returns only after 256 bytes and swapped
// channels show up. Pixel 0 is 1, 6, 11, which rgb_word makes 0x0001060B.
Bytes rgb_pixels(std::uint32_t width, std::uint32_t height) {
    Bytes pixels;
    for (std::uint32_t i = 0; i < width * height * 3; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 5 + 1));
    return pixels;
}

std::uint32_t rgb_word(const Bytes& pixels, std::size_t k) {
    return std::uint32_t(pixels[3 * k]) << 16 | std::uint32_t(pixels[3 * k + 1]) << 8 | pixels[3 * k + 2];
}

TEST_F(PngLoadTest, RgbPictureLoadsAsColourWords) {
    const Bytes pixels = rgb_pixels(3, 2);
    put("files/menu/a.png", test::png_file(3, 2, 2, pixels));
    ASSERT_EQ(*load("files\\menu\\a.png"), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0x802u);
    EXPECT_EQ(owner.picture, (PictureDescription{3, 2, 32, 12, 1, 0}));
    // The fixture set a room of 800 x 600 and a pitch code of -3; the load replaces them with the
    // picture's size and its 3 x 4 = 12 bytes a row.
    EXPECT_EQ(owner.room_width, 3u);
    EXPECT_EQ(owner.room_height, 2u);
    EXPECT_EQ(owner.pitch_code, 12);
    EXPECT_EQ(owner.png.width, 3u);
    EXPECT_EQ(owner.png.colour_type, 2u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(pixel(k), rgb_word(pixels, k)) << k;
    // The header copy holds the file's first 128 bytes, and the file's charge was given back.
    const Bytes file = test::png_file(3, 2, 2, pixels);
    EXPECT_EQ(Bytes(owner.header_copy.begin(), owner.header_copy.end()), Bytes(file.begin(), file.begin() + 128));
    EXPECT_EQ(owner.png.list.read()->size, 0u);
    EXPECT_EQ(memory::counters().current - counted_before.current, 1'923'200u);
    EXPECT_TRUE(new_log_lines().empty());
}

TEST_F(PngLoadTest, FullSizePictureLoads) {
    // This is exactly the size of the room, and its words fill the 1'920'000 usable bytes to the
    // last one.
    const Bytes pixels(800 * 600 * 3, 0x42);
    put("full.png", test::png_file(800, 600, 2, pixels));
    ASSERT_EQ(*load("full.png"), LoadResult::Loaded);
    EXPECT_EQ(pixel(800 * 600 - 1), 0x00424242u);
}

TEST_F(PngLoadTest, PaletteAndGreyPictures) {
    // A 16-colour palette still reads 768 bytes: the bytes after it become colours 16 and up.
    Bytes palette;
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(2 * i), 0x80});
    // The pixels are palette indices: 0, 15 and 1 lie within the 16 colours given, and 16 is the
    // first beyond them.
    Bytes file = test::png_file(2, 2, 3, Bytes{0, 15, 16, 1}, palette);
    file.resize(file.size() + 768, 0x11);  // room for the 768-byte read past IEND
    put("p.png", file);
    ASSERT_EQ(*load("p.png"), LoadResult::Loaded);
    EXPECT_EQ(pixel(0), 0x00000080u);
    EXPECT_EQ(pixel(1), 0x000F1E80u);
    EXPECT_EQ(pixel(3), 0x00010280u);
    // Colour 16 is the IDAT chunk's length, type and data bytes that follow the palette.
    const std::size_t plte = 8 + 25 + 112 + 8;
    // The sum is the signature, the IHDR chunk, a chunk of 100 data bytes and the PLTE length and
    // type, so the palette starts at byte 153. Sixteen colours take 48 bytes, so colour 16 is read
    // from bytes 201 to 203, where the PNG format puts the chunk's CRC.
    EXPECT_EQ(pixel(2), std::uint32_t(file[plte + 48]) << 16 | std::uint32_t(file[plte + 49]) << 8 | file[plte + 50]);

    // Grey without a palette goes through the RGB widening, three bytes a pixel: pixel 0 takes
    // both grey bytes and the row's last byte left behind by unfiltering in place.
    put("g.png", test::png_file(2, 1, 0, Bytes{10, 20}));
    // The picture before left a colour in pixel 1, so both pixels are cleared to keep it out of
    // the check below.
    ASSERT_TRUE(write_picture_buffer(owner, 1, 0, Bytes(8, 0)).ok());
    ASSERT_EQ(*load("g.png"), LoadResult::Loaded);
    EXPECT_EQ(pixel(0), 0x000A1414u);
    EXPECT_EQ(pixel(1), 0x00000000u);
}

TEST_F(PngLoadTest, QuirksOfTheOriginalAreKept) {
    // A wrong chunk CRC and a wrong Adler-32 are not noticed.
    const Bytes pixels = rgb_pixels(2, 2);
    Bytes file = test::png_signature_bytes();
    test::png_chunk(file, "IHDR", test::png_ihdr(2, 2, 8, 2), true);
    test::png_chunk(file, "tEXt", Bytes(100, 'x'));
    // Two RGB pixels make rows of 6 bytes, each led by a filter byte. A zlib stream ends with its
    // Adler-32, so changing the last byte spoils the checksum and leaves the pixel data intact.
    Bytes packed = test::zlib_compress(test::png_raw_rows(pixels, 6));
    packed.back() ^= 0x5A;
    test::png_chunk(file, "IDAT", packed, true);
    test::png_chunk(file, "IEND", {});
    put("q.png", file);
    ASSERT_EQ(*load("q.png"), LoadResult::Loaded);
    EXPECT_EQ(pixel(3), rgb_word(pixels, 3));
}

// read_png answers NotLoaded rather than an error for these files, and that answer lets
// load_picture go on to the PCX loader.
TEST_F(PngLoadTest, FilesTheReaderDoesNotTakeGoToThePcxLoader) {
    const Bytes wide = test::png_file(801, 1, 2, rgb_pixels(801, 1));
    const Bytes interlaced = [] {
        Bytes f = test::png_file(2, 2, 2, rgb_pixels(2, 2));
        // Byte 28 is the interlace flag: 8 bytes of signature, 8 of chunk length and type, then
        // the last of the 13 IHDR bytes.
        f[28] = 1;
        return f;
    }();
    const Bytes tiny = test::png_file(2, 1, 2, rgb_pixels(2, 1), {}, false);  // under 128 bytes
    for (const auto& [name, bytes] : {std::pair{"wide.png", wide}, {"inter.png", interlaced}, {"tiny.png", tiny}}) {
        put(name, bytes);
        EXPECT_EQ(*read_png(name, owner), LoadResult::NotLoaded) << name;
    }
    // A ".png" that is really a PCX loads through the PCX loader.
    put("real.png", test::pcx_8bit(2, 1, {{3, 4}}));
    // The content decides, not the ending: the kind word is the 0x800 of a PCX, where a PNG gives
    // 0x802.
    ASSERT_EQ(*load("real.png"), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0x800u);
    EXPECT_EQ(owner.picture.width, 2u);
    // The wide one's byte 65 is read as a plane count by the PCX loader.
    EXPECT_EQ(*load("wide.png"), LoadResult::NotLoaded);
}

TEST_F(PngLoadTest, BrokenPngsAreReportedOnceAsNotices) {
    struct Case {
        const char* name;
        Bytes file;
        const char* refusal;
    };
    const Bytes header = test::png_ihdr(2, 2, 8, 2);
    const Bytes data = test::zlib_compress(test::png_raw_rows(rgb_pixels(2, 2), 6));
    // Builds a 2 x 2 RGB file around the given chunks. The text chunk lifts it over 128 bytes,
    // since a shorter file would go to the PCX loader instead of being refused.
    auto made = [&](const std::vector<std::pair<std::string, Bytes>>& chunks) {
        Bytes f = test::png_signature_bytes();
        test::png_chunk(f, "IHDR", header);
        test::png_chunk(f, "tEXt", Bytes(100, 'x'));
        for (const auto& [type, bytes] : chunks) test::png_chunk(f, type, bytes);
        return f;
    };
    Bytes filter5 = test::png_raw_rows(rgb_pixels(2, 2), 6);
    // A row is 1 + 6 bytes long, so index 7 is the filter byte of the second row.
    filter5[7] = 5;
    // A width of one pixel is refused with the same text as no width at all.
    Bytes one_wide = test::png_file(1, 4, 2, rgb_pixels(1, 4));
    Bytes grey_alpha = test::png_file(2, 2, 4, Bytes(8, 1));
    // 0x78 0x9C is a valid zlib header, but the low three bits of 0xFF announce a block of the
    // reserved type, so inflating fails at the first block.
    Bytes bad_data = made({{"IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF}}, {"IEND", {}}});
    const Case cases[] = {
        {"two.png", made({{"IDAT", data}, {"IDAT", data}, {"IEND", {}}}),
         "more than one PNG data chunk, or one before the header"},
        {"x.png", made({{"IDAT", test::zlib_compress(filter5)}, {"IEND", {}}}), "a PNG row filter above 4"},
        {"thin.png", one_wide, "a PNG picture without width or height"},
        {"alpha.png", grey_alpha, "a PNG colour type the original takes for one byte a pixel"},
        {"noend.png", made({{"IDAT", data}}), "a PNG chunk past the end of the file"},
        {"junk.png", bad_data, "PNG data that does not inflate cleanly"},
    };
    for (const auto& c : cases) {
        put(std::string("files/") + c.name, c.file);
        EXPECT_EQ(*load(std::string("files\\") + c.name), LoadResult::NotLoaded) << c.name;
        const std::string name = c.name;
        // The whole list is compared, so a further line, such as one from the PCX loader, would
        // fail the test.
        EXPECT_EQ(new_log_lines(), (std::vector<std::string>{
                                       "gfx: the picture " + name + " cannot be used: " + c.refusal,
                                       "notice: The picture " + name + " could not be read and is shown as missing."}))
            << c.name;
    }
    EXPECT_EQ(*load("files\\x.png"), LoadResult::NotLoaded);
    EXPECT_EQ(new_log_lines(), std::vector<std::string>{"gfx: the picture x.png cannot be used: a PNG row filter above 4"});
}

TEST_F(PngLoadTest, PathRulesAndTheEndingFallback) {
    // A path that is too short comes back as an error, unlike a picture whose content is refused,
    // which becomes NotLoaded.
    EXPECT_EQ(load("pcx").error().text, "a picture path of fewer than four characters");
    put("a.pcx", test::pcx_8bit(1, 1, {{1}}));
    EXPECT_EQ(*load("a.pcx"), LoadResult::Loaded);

    // A missing ".png" becomes ".pcx" in its source, then loads as a PCX.
    put("files/x.pcx", test::pcx_8bit(1, 1, {{2}}));
    BufferPathSource source("files\\x.png", 32);
    ASSERT_EQ(*load_picture(source, owner), LoadResult::Loaded);
    EXPECT_EQ(*source.read("a path"), "files\\x.pcx");
    EXPECT_EQ(owner.kind_word, 0x800u);
    // ".avi" takes ".mpg"; a present file keeps its ending.
    BufferPathSource film("files\\f.avi", 32);
    // No f.mpg exists here: the fallback gives the new path without requiring that file.
    EXPECT_EQ(*picture_path_fallback(film), "files\\f.mpg");
    put("files/here.png", Bytes{1});
    BufferPathSource here("files\\here.png", 32);
    EXPECT_EQ(*picture_path_fallback(here), "files\\here.png");

    // The program's own texts cannot take a new ending.
    auto own = own_text_19("files\\gone.png");
    // The file is missing, so the loader would have to write the new ending into a fixed text,
    // which refuses it.
    EXPECT_EQ(load_picture(own, owner).error().text, "a write into one of the program's own texts");
    // Nineteen characters fill the buffer and leave no place for the end, so the read returns an
    // error.
    std::string full(19, 'a');
    OwnText19 unended(full);
    EXPECT_EQ(unended.read("a path").error().text, "a text with no end in its buffer");
    EXPECT_EQ(*own_text_24("files\\a.pcx").read("a path"), "files\\a.pcx");
}

// At 1, chatzone.pcx is loaded in place of the PNG, seen by its width of 2 where p.png has 3. At
// 2, the load reports Loaded without decoding. At 0, the PNG itself is read.
TEST_F(PngLoadTest, NoPngDecodeSetting) {
    put("files/d/gfx/chatzone.pcx", test::pcx_8bit(2, 2, {{9, 9}, {9, 9}}));
    put("files/p.png", test::png_file(3, 2, 2, rgb_pixels(3, 2)));
    owner.nopngdecode = 1;
    ASSERT_EQ(*load("files\\p.png"), LoadResult::Loaded);
    EXPECT_EQ(owner.picture.width, 2u);
    EXPECT_EQ(owner.kind_word, 0x800u);
    owner.nopngdecode = 2;
    owner.kind_word = 0;
    ASSERT_EQ(*load("files\\p.png"), LoadResult::Loaded);
    EXPECT_EQ(owner.kind_word, 0u);  // nothing was read
    owner.nopngdecode = 0;
    ASSERT_EQ(*load("files\\p.png"), LoadResult::Loaded);
    EXPECT_EQ(owner.picture.width, 3u);
}

TEST_F(PngLoadTest, HostileBytesNeverCrashOrWritePastTheBuffer) {
    // Every truncation and many random corruptions of a good PNG and a good PCX; a small
    // second buffer catches writes past its end (the sanitizer run catches the rest).
    const Bytes png = test::png_file(6, 5, 2, rgb_pixels(6, 5));
    const Bytes pcx8 = test::pcx_8bit(6, 5, std::vector<Bytes>(5, Bytes{1, 0xC5, 200, 3, 4, 5}));
    const Bytes pcx24 = test::pcx_24bit(4, 2, {{Bytes{1, 2, 3, 4}, Bytes{5, 6, 7, 8}, Bytes{9, 9, 9, 9}},
                                              {Bytes{1, 2, 3, 4}, Bytes{5, 6, 7, 8}, Bytes{9, 9, 9, 9}}});
    // The fixed seed repeats the same corruptions in each run, so a failure can be reproduced.
    std::mt19937 random(16);
    owner.picture_buffer = 2;
    // 96 bytes hold 24 pixels, fewer than the 30 of a 6 x 5 picture, so even an intact one meets
    // the end of the buffer. The 4 x 2 picture needs 32 bytes and fits.
    owner.buffers[1].bytes.emplace(96, 0);
    int tried = 0;
    for (const Bytes* good : {&png, &pcx8, &pcx24}) {
        const std::string name = good == &png ? "h.png" : "h.pcx";
        // The cuts go in steps of seven bytes and begin with an empty file.
        for (std::size_t cut = 0; cut < good->size(); cut += 7) {
            put(name, Bytes(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(cut)));
            (void)load(name);
            ++tried;
        }
        for (int round = 0; round < 150; ++round) {
            Bytes bad = *good;
            for (int flips = 0; flips < 4; ++flips) {
                bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
            }
            put(name, bad);
            (void)load(name);
            ++tried;
            // A PNG load can change these values, so they are put back; otherwise later rounds
            // would run against a room left by an earlier picture.
            owner.room_width = 800, owner.room_height = 600, owner.pitch_code = -3;
        }
    }
    // The random rounds alone come to 3 x 150 = 450, and the cuts lift the count above that.
    EXPECT_GT(tried, 450);
    EXPECT_EQ(owner.buffers[1].bytes->size(), 96u);
    (void)new_log_lines();
}

}  // namespace
}  // namespace zelk::gfx::test_support
