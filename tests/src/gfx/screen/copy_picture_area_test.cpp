/*
 * Copies rectangles out of the picture buffer, whose pixels are 4 bytes in blue, green, red order,
 * into a 16-bit surface, and checks position, colour conversion and refusals. The fixture fills a
 * small picture and builds a surface view of the same 4 x 3 size over zeroed bytes. A copy finds
 * its target layout through the view's handle, which names a slot in the owner's layout table, so
 * that slot must be filled before a copy. Results are read back from the view one pixel at a time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gfx/scaling/copy_picture_area.hpp"

namespace zelk::gfx {
namespace {

class PicturePieces : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(allocate_picture_buffer(*owner_));
        // A 4-pixel-wide picture: row r, column c holds red 8r, green 4c, blue 8.
        for (std::uint32_t r = 0; r < 3; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                // Red goes up by 8 a row and green by 4 a column, one step each in 5-6-5, so a
                // packed pixel tells its source row and column directly.
                const std::uint32_t colour = (8 * r) << 16 | (4 * c) << 8 | 8;
                const std::uint8_t bytes[] = {static_cast<std::uint8_t>(colour),
                                              static_cast<std::uint8_t>(colour >> 8),
                                              static_cast<std::uint8_t>(colour >> 16), 0};
                ASSERT_TRUE(write_picture_buffer(*owner_, 1, r * 16 + c * 4, bytes));
            }
        }
        // Slot 1 is the one the view's handle names below.
        owner_->surface.texture_layouts[1].layout =
            layout_of_masks({0x1F, 0x7E0, 0xF800, 0}, owner_->surface.known_layouts).layout;
        // The pixels are set first because the next line builds the whole view anew from them:
        // offset 0, 24 bytes, 8 a row, 3 rows, 2 bytes a pixel.
        view_.pixels = std::make_shared<LockedPixels>(pool::zero_pool_bytes(4 * 2 * 3, 8));
        view_ = {view_.pixels, 0, 24, 8, 3, 2, texture_layout_handle | 1};
    }
    std::uint16_t pixel_at(std::uint32_t row, std::uint32_t x) {
        // x counts pixels, so it is doubled to a byte offset; the low byte comes first.
        const auto bytes = read_surface_row(view_, row, x * 2, 2, "a test").value();
        return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    }
    std::unique_ptr<GfxOwner> owner_ = std::make_unique<GfxOwner>();
    shell::WindowRecord window_;
    SurfaceView view_;
};

TEST_F(PicturePieces, APieceLandsInTheSurfacesLayout) {
    const PicturePiece piece{1, 1, 2, 2, 2, 1, 1, 16};
    ASSERT_TRUE(copy_picture_piece(*owner_, window_, piece, &view_));
    // Picture (1, 1) at surface (2, 1): red 8 -> 1, green 4 -> 1, blue 8 -> 1.
    EXPECT_EQ(pixel_at(1, 2), 1u << 11 | 1u << 5 | 1u);
    // Picture (2, 2): red 16 -> 2, green 8 -> 2, blue 8 -> 1.
    EXPECT_EQ(pixel_at(2, 3), 2u << 11 | 2u << 5 | 1u);
    // Pixels just above and just left of the piece keep their zeroes.
    EXPECT_EQ(pixel_at(0, 2), 0u);
    EXPECT_EQ(pixel_at(1, 1), 0u);
}

TEST_F(PicturePieces, RefusalsOfACopy) {
    const PicturePiece piece{0, 0, 2, 2, 0, 0, 1, 16};
    PicturePiece nothing = piece;
    nothing.width = 0;
    EXPECT_EQ(copy_picture_piece(*owner_, window_, nothing, &view_).error().text,
              "a piece of nothing, or no surface, format, piece or picture");
    EXPECT_FALSE(copy_picture_piece(*owner_, window_, piece, nullptr));
    SurfaceView unnamed = view_;
    unnamed.pixel_handle = texture_layout_handle | 5;
    EXPECT_EQ(copy_picture_piece(*owner_, window_, piece, &unnamed).error().text,
              "a pixel layout's handle that names none");
    // The piece's second row falls past the surface: the first row stays written.
    PicturePiece low = piece;
    low.destination_row = 2;
    EXPECT_EQ(copy_picture_piece(*owner_, window_, low, &view_).error().text,
              "a row past the surface's last");
    // Surface row 2 got picture row 0: at column 1 that is green 4 -> 1 and blue 8 -> 1. A refused
    // copy is not undone.
    EXPECT_EQ(pixel_at(2, 1), 1u << 5 | 1u);
}

TEST_F(PicturePieces, TheScreensLayoutComesFromItsDescription) {
    window_.screen.layout_key = 0xE0000000;
    window_.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
    const auto layout = pixel_layout(*owner_, window_, screen_layout_handle);
    ASSERT_TRUE(layout);
    // These masks give each channel 8 bits and alpha none, so the colour passes unchanged and its
    // 0xFF alpha is dropped.
    EXPECT_EQ(pack_colour(*layout, 0xFF123456), 0x123456u);
}

}  // namespace
}  // namespace zelk::gfx
