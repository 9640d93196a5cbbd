// Texture pictures: file names by number, colour keys and mask alpha, halving.
#include <gtest/gtest.h>

#include "gfx/textures/upload_texture_picture.hpp"
#include "zelk/demo/files/pictures.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;

// The mask takes the picture's number plus one: 12 pairs with 0013. Number 901 is the odd one: it
// shares picture 0900 with 900, yet its own mask is 0902, so the mask follows the number asked for
// and not the picture found. Kind 1 stops there, and 902 is back in kind 0.
TEST(TexturePicturePaths, KindsAndNamesFollowTheNumber) {
    struct Case {
        std::uint32_t number;
        bool gravel;
        std::uint32_t kind;
        std::string picture, mask;
    };
    // The gravel flag alone moves 1822 from kind 2 to 3 and adds a folder. For 3001 the mask's
    // name holds a literal xxxxx in place of a number.
    const std::vector<Case> cases = {
        {12, false, 0, "files\\a\\tx0012.pcx", "files\\a\\tx0013.pcx"},
        {900, false, 1, "files\\m\\tx0900.pcx", "files\\m\\tx0901.pcx"},
        {901, false, 1, "files\\m\\tx0900.pcx", "files\\m\\tx0902.pcx"},
        {902, false, 0, "files\\a\\tx0902.pcx", "files\\a\\tx0903.pcx"},
        {1822, false, 2, "files\\b\\tx1822.pcx", "files\\b\\tx1823.pcx"},
        {1822, true, 3, "files\\b\\gravel\\tx1822.pcx", "files\\b\\gravel\\tx1823.pcx"},
        {2500, true, 4, "files\\g\\frnt\\tx2500.pcx", "files\\g\\frnt\\tx2501.pcx"},
        {3001, false, 5, "files\\s\\extr\\tx3001.pcx", "files\\s\\extr\\txxxxx.pcx"},
    };
    for (const auto& c : cases) {
        const auto paths = texture_picture_paths(c.number, c.gravel);
        EXPECT_EQ(paths.kind, c.kind) << c.number;
        EXPECT_EQ(paths.picture, c.picture);
        EXPECT_EQ(paths.mask, c.mask);
    }
}

TEST(TexturePixels, BlackTakesTheSmallestColourAndOnlyMagentaIsSeeThrough) {
    // One step of a 5-bit channel is 8 and of a 6-bit channel 4, so the smallest colour of 5-6-5
    // is red 8, green 4, blue 8.
    const PixelLayout rgb565{static_cast<std::int32_t>(0xE0F8FBFD), {0x1F, 0x7E0, 0xF800, 0}};
    const std::uint32_t r = smallest_colour(rgb565);
    EXPECT_EQ(r, 0x080408u);
    Bytes pixels(6 * 4);
    // Near misses matter here: 0xFB03FC packs to the same 5-6-5 value as magenta (31, 0, 31) and
    // turns see-through, while 0xF808F8 keeps a green of 2 and stays opaque, its alpha of 0x80
    // raised to 0xFF.
    const std::uint32_t words[] = {0x00000000, 0x00070707, 0x00FF00FF, 0x00FB03FC, 0x00123456, 0x80F808F8};
    for (int i = 0; i < 6; ++i) store_colour(pixels.data() + 4 * i, words[i]);
    key_texture_pixels(pixels, r);
    const std::uint32_t want[] = {0xFF080408, 0xFF080408, 0, 0, 0xFF123456, 0xFFF808F8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(load_colour(pixels.data() + 4 * i), want[i]) << i;

    // The first byte of a mask pixel is inverted into the alpha: 0x40 gives 255 - 64 = 191, or
    // 0xBF. The 0x11 put there beforehand must not show through.
    Bytes mask = {0x00, 0, 0, 0, 0xFF, 0, 0, 0, 0x40, 0, 0, 0};
    Bytes masked(12, 0x11);
    mask_texture_pixels(masked, mask);
    EXPECT_EQ(masked[3], 0xFF);
    EXPECT_EQ(masked[7], 0x00);
    EXPECT_EQ(masked[11], 0xBF);
}

TEST(HalveTexturePicture, SeeThroughPixelsDoNotCountForTheColour) {
    // 2 x 2: three opaque pixels of blue 30, 60, 91 and one see-through: blue (181 x 21846) >> 16.
    Bytes pixels(16, 0);
    // If the see-through pixel counted, its blue 255 would lift the average to 109; left out, 181
    // / 3 gives 60. Alpha is still averaged over all four: 765 / 4 = 191, or 0xBF.
    const std::uint32_t words[] = {0xFF00001E, 0xFF00003C, 0xFF00005B, 0x000000FF};
    for (int i = 0; i < 4; ++i) store_colour(pixels.data() + 4 * i, words[i]);
    auto halved = halve_texture_picture(pixels, 2, 2, 1);
    ASSERT_TRUE(halved.ok());
    EXPECT_EQ(halved->width, 1u);
    EXPECT_EQ(halved->height, 1u);
    EXPECT_EQ(load_colour(halved->pixels.data()), 0xBF000000u | ((181u * 21846) >> 16));

    // Alpha summing to less than 4 gives 0.
    Bytes faint(16, 0);
    // The sum 3 / 4 rounds down to 0, and the blue of 200 goes with it: the whole word is 0.
    faint[3] = 3;
    faint[0] = 200;
    EXPECT_EQ(load_colour(halve_texture_picture(faint, 2, 2, 1)->pixels.data()), 0u);

    // The last argument counts halvings: 8 x 4 becomes 4 x 2, then 2 x 1.
    halved = halve_texture_picture(Bytes(8 * 4 * 4, 0xFF), 8, 4, 2);
    ASSERT_TRUE(halved.ok());
    EXPECT_EQ(halved->width, 2u);
    EXPECT_EQ(halved->height, 1u);
    // A 2 x 2 picture needs 16 bytes, so 15 is one short.
    EXPECT_EQ(halve_texture_picture(Bytes(15, 0), 2, 2, 1).error().text, "a read past the picture buffer");
}

}  // namespace
}  // namespace zelk::gfx
