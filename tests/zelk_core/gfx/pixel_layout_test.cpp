#include <gtest/gtest.h>

#include <vector>

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {
namespace {

constexpr std::uint32_t colour_of(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

struct LayoutCase {
    std::array<std::uint32_t, 4> masks;
    std::uint32_t key;
    std::uint32_t number;
};

TEST(PixelLayouts, KeysAndNumbersOfTheKnownLayouts) {
    const KnownLayouts known;
    const LayoutCase cases[] = {
        {{0x1F, 0x7E0, 0xF800, 0}, 0xE0F8FBFD, 1},
        {{0x1F, 0x3E0, 0x7C00, 0}, 0xE0F7FAFD, 2},
        {{0x1F, 0x3E0, 0x7C00, 0x8000}, 0xF0F7FAFD, 3},
        {{0xF, 0xF0, 0xF00, 0xF000}, 0xF0F4F8FC, 4},
        {{0xFF, 0xFF00, 0xFF0000, 0}, 0xE0000000, 5},
        {{0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0x80000000, 6},
        {{0x1F, 0x7C0, 0xF800, 0}, 0, 0},     // a gap between channels: a key, no number
        {{0xFF0000, 0xFF00, 0xFF, 0}, 0, 0},  // red and blue swapped: a key no table holds
    };
    for (const auto& c : cases) {
        const LayoutOfMasks made = layout_of_masks(c.masks, known);
        EXPECT_FALSE(made.layout.bit_form());
        if (c.key != 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(made.layout.form), c.key);
        }
        EXPECT_EQ(made.number, c.number) << std::hex << c.masks[0];
        EXPECT_EQ(made.layout.masks, c.masks);
    }
    // The gap case makes the key of 5-6-5 (the top bits match) and still names no layout.
    EXPECT_EQ(static_cast<std::uint32_t>(layout_of_masks({0x1F, 0x7C0, 0xF800, 0}, known).layout.form),
              0xE0F8FBFDu);
}

TEST(PixelLayouts, AMaskWithAGapTakesTheBitForm) {
    const LayoutOfMasks made = layout_of_masks({0x505, 0x0F0, 0xF000, 0}, KnownLayouts{});
    EXPECT_TRUE(made.layout.bit_form());
    EXPECT_EQ(made.layout.form, 15);
    EXPECT_EQ(made.number, 0u);
}

TEST(PixelLayouts, PackAndUnpackInTheRotateForm) {
    const KnownLayouts known;
    const PixelLayout rgb565 = layout_of_masks({0x1F, 0x7E0, 0xF800, 0}, known).layout;
    const std::uint32_t pixel = pack_colour(rgb565, colour_of(0, 255, 128, 64));
    EXPECT_EQ(pixel >> 11, 31u);
    EXPECT_EQ(pixel >> 5 & 0x3F, 32u);
    EXPECT_EQ(pixel & 0x1F, 8u);
    EXPECT_EQ(unpack_colour(rgb565, 0xFFFF), colour_of(0, 248, 252, 248));  // low bits not filled in

    const PixelLayout argb = layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0xFF000000}, known).layout;
    for (std::uint32_t c : {0x12345678u, 0xFFFFFFFFu, 0x80000001u}) {
        EXPECT_EQ(pack_colour(argb, c), c);
        EXPECT_EQ(unpack_colour(argb, c), c);
    }
    const PixelLayout xrgb = layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, known).layout;
    EXPECT_EQ(pack_colour(xrgb, 0xAA123456), 0x123456u);

    const PixelLayout argb4444 = layout_of_masks({0xF, 0xF0, 0xF00, 0xF000}, known).layout;
    EXPECT_EQ(pack_colour(argb4444, colour_of(0xF0, 0xE0, 0xD0, 0xC0)), 0xFEDCu);
    EXPECT_EQ(unpack_colour(argb4444, 0xFEDC), colour_of(0xF0, 0xE0, 0xD0, 0xC0));

    const PixelLayout argb1555 = layout_of_masks({0x1F, 0x3E0, 0x7C00, 0x8000}, known).layout;
    EXPECT_EQ(pack_colour(argb1555, colour_of(0x80, 0xF8, 0, 0x08)), 0xFC01u);
    EXPECT_EQ(unpack_colour(argb1555, 0xFC01), colour_of(0x80, 0xF8, 0, 0x08));
    EXPECT_EQ(pack_colour(argb1555, 0), 0u);
    EXPECT_EQ(unpack_colour(argb1555, 0), 0u);
}

TEST(PixelLayouts, TheBitFormMatchesTheRotateFormOnContiguousMasksAndKeepsTheRemainder) {
    const KnownLayouts known;
    const std::array<std::uint32_t, 4> masks{0x1F, 0x7E0, 0xF800, 0};
    const PixelLayout rotate = layout_of_masks(masks, known).layout;
    const PixelLayout bits{15, masks};  // the same masks walked bit by bit
    for (std::uint32_t c : {0x00FF8040u, 0x00FFFFFFu, 0x00010203u, 0x00A5C3E7u}) {
        EXPECT_EQ(pack_colour(bits, c), pack_colour(rotate, c)) << std::hex << c;
        EXPECT_EQ(unpack_colour(bits, pack_colour(bits, c)), unpack_colour(rotate, pack_colour(rotate, c)));
    }
    const PackedColour packed = pack_colour_with_remainder(bits, 0x00FFFFFF);
    EXPECT_TRUE(packed.bit_form);
    // Blue and red gave five bits, green six: what is left of each byte.
    EXPECT_EQ(packed.remainder, 0x00E0C0E0u);
    EXPECT_EQ(unpack_colour(bits, 0xFFFF), colour_of(0, 248, 252, 248));

    // Interleaved masks: blue on the even bits 0..6, green on the odd ones.
    const PixelLayout woven = layout_of_masks({0x55, 0xAA, 0, 0}, known).layout;
    ASSERT_TRUE(woven.bit_form());
    EXPECT_EQ(woven.form, 7);
    // Walk from bit 7 down: green's top bit, blue's top bit, green's second, blue's second ...
    EXPECT_EQ(pack_colour(woven, colour_of(0, 0, 0xA0, 0xF0)), 0b11011101u);
    EXPECT_EQ(unpack_colour(woven, 0b11011101), colour_of(0, 0, 0xA0, 0xF0));
}

TEST(PixelLayouts, ConvertingRows) {
    const KnownLayouts known;
    const PixelLayout rgb565 = layout_of_masks({0x1F, 0x7E0, 0xF800, 0}, known).layout;
    const std::vector<std::uint8_t> colours{0x40, 0x80, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    std::vector<std::uint8_t> out(4, 0xEE);
    auto done = convert_pixel_row(colours, out, 2, rgb565, true);
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x08, 0xFC, 0xFF, 0xFF}));

    // Too short a destination, or too few colours: refused and nothing written.
    std::vector<std::uint8_t> short_out(7, 0xEE);
    auto refused = convert_pixel_row(colours, short_out, 2, PixelLayout{}, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a row longer than its picture or its surface");
    EXPECT_EQ(short_out, std::vector<std::uint8_t>(7, 0xEE));
    EXPECT_FALSE(convert_pixel_row(std::span(colours).first(7), out, 2, rgb565, true));

    const PixelLayout bits{15, {0x1F, 0x7E0, 0xF800, 0}};
    auto walked = convert_pixel_row(colours, out, 2, bits, true);
    ASSERT_TRUE(walked);
    ASSERT_TRUE(*walked);
    EXPECT_EQ(**walked, 0x00E0C0E0u);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x08, 0xFC, 0xFF, 0xFF}));
}

// A row packs each pixel as the pixel's own packing does, for every kind of layout a row takes
// at once: the 32-bit layouts whose channels stay in place, the turned and narrowed ones, and a
// layout that drops alpha.
TEST(PixelLayouts, ARowPacksEachPixelAsItsOwnPackingDoes) {
    const KnownLayouts known;
    const std::array<std::uint32_t, 4> masks[] = {
        {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {0xFF, 0xFF00, 0xFF0000, 0},  {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, {0x1F, 0x7E0, 0xF800, 0},     {0xF, 0xF0, 0xF00, 0xF000},
        {0x1F, 0x3E0, 0x7C00, 0x8000},
    };
    std::vector<std::uint8_t> colours;
    for (std::uint32_t c : {0u, 0xFFFFFFFFu, 0x80402010u, 0x00FF8001u, 0x7F00FF00u, 0x12345678u})
        for (int b = 0; b < 4; ++b) colours.push_back(static_cast<std::uint8_t>(c >> (8 * b)));
    const std::size_t count = colours.size() / 4;
    for (const auto& m : masks) {
        const PixelLayout layout = layout_of_masks(m, known).layout;
        ASSERT_FALSE(layout.bit_form());
        for (const bool sixteen : {false, true}) {
            const std::size_t width = sixteen ? 2 : 4;
            std::vector<std::uint8_t> out(count * width, 0xEE);
            ASSERT_TRUE(convert_pixel_row(colours, out, count, layout, sixteen));
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t pixel = pack_colour(layout, load_colour(colours.data() + 4 * i));
                for (std::size_t b = 0; b < width; ++b)
                    EXPECT_EQ(out[width * i + b], static_cast<std::uint8_t>(pixel >> (8 * b)))
                        << std::hex << m[0] << " pixel " << i << " byte " << b;
            }
        }
    }
}

TEST(CameraFrames, RowsAreSlicedByTheStride) {
    const std::vector<std::uint8_t> bytes(10);
    auto rows = camera_frame(bytes, 3, 4, 3);  // the last row ends at 11: too far
    EXPECT_FALSE(rows);
    rows = camera_frame(bytes, 2, 4, 3);  // 0..2, 4..6, 8..10
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[2].data(), bytes.data() + 8);
    EXPECT_EQ((*rows)[2].size(), 2u);
    EXPECT_FALSE(camera_frame(bytes, 4, 3, 1));  // a stride shorter than a row
    EXPECT_TRUE(camera_frame(bytes, 4, 4, 0)->empty());
    EXPECT_FALSE(camera_frame(bytes, 1, std::size_t{1} << 62, 8));  // rows x stride wraps
}

}  // namespace
}  // namespace zelk::gfx
