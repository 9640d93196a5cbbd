// The mirror's picture into its texture: a 5-6-5 texture keeps each channel's top bits, a 32-bit
// one the whole colour with full alpha, row by row at each block's own pitch.
#include "hud/textures/mirror_texels.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "zelk/test/panic_text.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::race {
namespace {

// Layouts by their key (bit 31, and byte k the left turn that brings channel k onto its mask) and
// their channel masks (blue, green, red, alpha): the whole colour, and 5-6-5 whose blue, green and
// red bytes turn left by 29, 27 and 24.
const gfx::PixelLayout argb{INT32_MIN, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
const gfx::PixelLayout rgb565{static_cast<std::int32_t>(0x80181B1Du), {0x1F, 0x7E0, 0xF800, 0}};

TEST(MirrorTexels, EachTexelIsRepackedIntoTheTexturesLayout) {
    // A 2 x 2 picture with a row pitch of 12 bytes (one texel of padding).
    std::vector<std::uint8_t> picture(24, 0);
    const std::uint32_t texels[4] = {0x00F8FC08, 0x00FFFFFF, 0x00070301, 0x12345678};
    for (std::size_t k = 0; k < 4; ++k) std::memcpy(picture.data() + (k / 2) * 12 + (k % 2) * 4, &texels[k], 4);

    std::vector<std::uint8_t> texture(2 * 6, 0xAA);
    copy_surface_texels({2, 2, 12, 6, true, argb, rgb565, picture, texture});
    std::uint16_t got[4];
    for (std::size_t k = 0; k < 4; ++k) std::memcpy(&got[k], texture.data() + (k / 2) * 6 + (k % 2) * 2, 2);
    EXPECT_EQ(got[0], 0xFFE1) << "top five, six and five bits";
    EXPECT_EQ(got[1], 0xFFFF);
    EXPECT_EQ(got[2], 0x0000) << "bits below the tops are dropped";
    EXPECT_EQ(texture[4], 0xAA) << "the padding past each row stays";

    std::vector<std::uint8_t> wide(2 * 8, 0);
    copy_surface_texels({2, 2, 12, 8, false, argb, argb, picture, wide});
    std::uint32_t last = 0;
    std::memcpy(&last, wide.data() + 12, 4);
    EXPECT_EQ(last, 0xFF345678u) << "alpha made full";

    copy_surface_texels({0, 5, 12, 8, false, argb, argb, picture, wide});  // nothing to copy
}

// A texel past either block ends the program as a surface pixel out of reach, before anything
// past the texture is written.
TEST(MirrorTexels, ATexelPastEitherBlockIsRefusedFatally) {
    test::ReportCatcher reports;
    std::vector<std::uint8_t> picture(12, 0), texture(16, 0xAA);
    const std::string past = "a surface's pixel refused: a read or write past a lent block";
    // The picture's second row lies past its 12 bytes.
    EXPECT_EQ(test::panic_text([&] { copy_surface_texels({2, 2, 12, 8, false, argb, argb, picture, texture}); }), past);
    // The texture holds one row of two texels.
    std::vector<std::uint8_t> rows(24, 0), short_texture(8, 0xAA);
    EXPECT_EQ(test::panic_text([&] { copy_surface_texels({2, 2, 12, 8, false, argb, argb, rows, short_texture}); }),
              past);
    EXPECT_NE(short_texture[0], 0xAA) << "the first row was copied before the refusal";
}

}  // namespace
}  // namespace zelk::race
