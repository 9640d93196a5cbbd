/*
 * Checks the window icon's pixels, then writes into pool memory at two levels: plain bytes, and
 * coloured pixels placed through a surface lock. block_of supplies zeroed memory and bytes_of
 * reads it back, so the write tests look at the memory itself as well as at the returned result.
 * The pixel fixture registers one block under handle 7 and answers layout lookups itself, which
 * lets a test break one part of a write at a time. Log sinks and registered pixels outlive a
 * single call, so the tests install or replace them before use.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <array>
#include <utility>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/platform/icon/window_icon.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/platform/pool/surface_pixel.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk {
namespace {

using namespace pool;

TEST(WindowIcon, ShrinksFourTimesByTheMeanOfEachBlock) {
    auto icon = icon::window_icon_pixels();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 128u);
    EXPECT_EQ(icon->height, 128u);
    // 128 x 128 pixels of three bytes each make 49152, so the icon has no alpha channel.
    EXPECT_EQ(icon->pixels.size(), 49152u);

    // 8 by 4: block 0 all 77; block 1 eight 0 and eight 255 in the red channel.
    png::RgbPicture picture{8, 4, std::vector<std::uint8_t>(8 * 4 * 3, 77)};
    // The checkerboard touches only the first of each pixel's three bytes, and only in columns 4
    // to 7; green and blue stay 77 there.
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) picture.pixels[(y * 8 + x) * 3] = (x + y) % 2 ? 255 : 0;
    }
    auto small = icon::shrink_by_four(picture);
    ASSERT_EQ(small.pixels.size(), 6u);
    // Eight values of 255 over 16 pixels give 2040 / 16 = 127.5, and the expected 127 pins that
    // the mean is cut down, not rounded.
    EXPECT_EQ(small.pixels, (std::vector<std::uint8_t>{77, 77, 77, 127, 77, 77}));
    // Blocks that are not whole are dropped: 7 / 4 = 1 across and 3 / 4 = 0 down leave no pixel.
    EXPECT_EQ(icon::shrink_by_four({7, 3, std::vector<std::uint8_t>(63)}).pixels.size(), 0u);  // 1 x 0
}

TEST(WindowIcon, RefusesPixelsThatDoNotFit) {
    EXPECT_TRUE(icon::icon_fits(128, 128, 49152));
    EXPECT_FALSE(icon::icon_fits(128, 128, 49151));
    EXPECT_FALSE(icon::icon_fits(0, 128, 49152));
    EXPECT_FALSE(icon::icon_fits(128, 0, 49152));
    // The byte count in these three cases is the largest there is, so only the dimensions can
    // cause the refusal.
    EXPECT_FALSE(icon::icon_fits(1ull << 62, 1, ~std::size_t{0}));  // width x 3 overflows
    EXPECT_FALSE(icon::icon_fits(1ull << 31, 1, ~std::size_t{0}));  // width x 3 past 31 bits
    EXPECT_FALSE(icon::icon_fits(1, 1ull << 31, ~std::size_t{0}));  // height past 31 bits

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    auto icon = icon::window_icon_pixels();
    EXPECT_TRUE(icon::apply_window_icon(window, icon->width, icon->height, icon->pixels));
    // One row more would need 128 x 129 x 3 = 49536 bytes, and the icon holds 49152.
    EXPECT_FALSE(icon::apply_window_icon(window, icon->width, icon->height + 1, icon->pixels));
    SDL_DestroyWindow(window);
}

PoolBytes block_of(std::size_t bytes) {
    return zero_pool_bytes(bytes, 1, false);
}

// Picks bytes out of the 32-bit words, lowest byte first: byte 13 is bits 8 to 15 of word 3. There
// is no bounds check, so offset + count must stay within the words.
std::vector<std::uint8_t> bytes_of(const PoolBytes& memory, std::size_t offset, std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(memory.words[(offset + i) / 4] >> (8 * ((offset + i) % 4)));
    return out;
}

TEST(PoolWrites, RefusePastTheLentLengthAndLogTheLine) {
    test::ProgramLog log;
    // Routes program lines to the log file's writer, where the capture above sees them. The sink
    // is shared by the whole program, so the test removes it at the end.
    program_log::install([](std::string_view line) { logfile::write_program_line(line); });
    PoolBytes block = block_of(16);
    const std::uint8_t four[] = {1, 2, 3, 4};
    // Bytes 13 to 16 are wanted and the last one valid is 15.
    auto refused = write_lent_bytes(block, 13, four, "the canvas");
    EXPECT_EQ(refused.error().text, "past the end of a field");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"pointers: the canvas: 4 bytes at offset 0xd, past the 0x10 bytes"}));
    // A refused write is refused whole: bytes 13 to 15 would have fitted, yet they stay 0.
    EXPECT_EQ(bytes_of(block, 12, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // 12 + 4 = 16 ends exactly at the length, which is allowed.
    ASSERT_TRUE(write_lent_bytes(block, 12, four, "the canvas"));
    EXPECT_EQ(bytes_of(block, 12, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));

    // Lent more than the memory holds: the hook runs and rows are marked, no byte is written.
    PoolBytes short_memory = block_of(16);
    // Two words hold 8 bytes while the length still says 16, so a write of bytes 6 to 9 passes the
    // length check and fails only at the memory.
    short_memory.words.resize(2);
    int hooked = 0;
    short_memory.write_hook = [&](std::uint32_t offset, std::span<const std::uint8_t> bytes,
                                  std::string_view field) {
        ++hooked;
        EXPECT_EQ(offset, 6u);
        EXPECT_EQ(bytes.size(), 4u);
        EXPECT_EQ(field, "a field");
    };
    EXPECT_EQ(write_lent_bytes(short_memory, 6, four, "a field").error().text, past_lent_block);
    EXPECT_EQ(hooked, 1);
    program_log::install(nullptr);
}

TEST(PoolWrites, MarkTheRowsTheyTouch) {
    PoolBytes block = block_of(40);
    block.row_size = 10;
    block.dirty_rows.emplace(4, 0);
    // Reads the flags and clears them in one go, so that each expectation sees only the rows of
    // the write just before it.
    auto marked = [&] {
        std::vector<int> rows;
        for (auto& flag : *block.dirty_rows) rows.push_back(std::exchange(flag, 0));
        return rows;
    };
    const std::uint8_t three[] = {9, 9, 9};
    // Bytes 19 to 21 straddle a border: the last byte of row 1 and the first two of row 2.
    ASSERT_TRUE(write_lent_bytes(block, 2 * 10 - 1, three, "rows"));
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 1, 0}));
    // An empty write succeeds and marks nothing, not even the row its offset lies in.
    ASSERT_TRUE(write_lent_bytes(block, 5, {}, "rows"));
    EXPECT_EQ(marked(), (std::vector<int>{0, 0, 0, 0}));
    // Bytes 37 to 39 end at the block's last byte; the marking must stop at row 3, the last flag
    // there is.
    ASSERT_TRUE(write_lent_bytes(block, 37, three, "rows"));
    EXPECT_EQ(marked(), (std::vector<int>{0, 0, 0, 1}));
}

// The conversion of a pixel write: the bit form leaves the channel bytes in remainder.
std::uint32_t convert_colour(std::uint32_t colour, const gfx::PixelLayout& layout, std::uint32_t& remainder) {
    const gfx::PackedColour packed = gfx::pack_colour_with_remainder(layout, colour);
    // Outside the bit form the caller's remainder keeps its earlier value.
    if (packed.bit_form) remainder = packed.remainder;
    return packed.pixel;
}

TEST(PoolPixels, ConvertColoursToTheLayouts) {
    gfx::PixelLayout rgb565{15, {0xF800, 0x07E0, 0x001F, 0}};
    std::uint32_t remainder = 0;
    // Red 255 gives 31 << 11 = 0xF800, green 128 gives 32 << 5 = 0x0400 and blue 8 gives 1,
    // together 0xFC01.
    EXPECT_EQ(convert_colour(0x000880FF, rgb565, remainder), 0xFC01u);
    // Red 255 keeps its low 3 bits at the top (0xE0); green 128 and blue 8 shift out to 0.
    EXPECT_EQ(remainder, 0x000000E0u);
    // Red 7 has only the 3 bits that are lost, so the pixel is 0 while the remainder is 7 << 5 =
    // 0xE0.
    EXPECT_EQ(convert_colour(0x00000007, rgb565, remainder), 0u);
    EXPECT_EQ(remainder, 0xE0u);

    // Rotate form: 0xAABBGGRR to 0xAARRGGBB (red up 16, blue down 16 = left 16, green and alpha stay).
    std::int32_t rotations =
        static_cast<std::int32_t>(0x80100010u);  // red 16, green 0, blue 16, alpha 128 (= 0)
    gfx::PixelLayout bgra{rotations, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
    // Blue 0x22 and red 0x44 change places; alpha 0x11 and green 0x33 stay.
    EXPECT_EQ(convert_colour(0x11223344, bgra, remainder), 0x11443322u);
}

// Holds a surface of four rows of 16 bytes, which is four 32-bit pixels a row, with its lock and
// layouts. Each test gets a fresh block, and the new registration has to take over handle 7 from
// the test before.
class PixelWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        locked_ = std::make_shared<gfx::LockedPixels>(block_of(4 * 16));
        gfx::register_locked_pixels(7, locked_);
        lock_ = surface_lock(gfx::texture_layout_handle + 2, 32, 16);
        // Kind 2 matches the + 2 in the lock's layout handle. Its alpha mask is 0, so a pixel
        // loses its top byte.
        kinds_[2] = gfx::PixelLayout{static_cast<std::int32_t>(0x80000000u), {0xFF, 0xFF00, 0xFF0000, 0}};
    }
    static gfx::SurfaceLock surface_lock(std::uint32_t layout, std::uint32_t bits, std::uint32_t pitch) {
        gfx::SurfaceLock lock;
        lock.pixel_handle = layout;
        lock.pixels_handle = 7;
        lock.height = 4;
        lock.bits = bits;
        lock.pitch = pitch;
        return lock;
    }
    // The screen's layout under its borrow flag, or a texture kind's.
    Result<gfx::PixelLayout> layout_of(std::uint32_t handle) {
        if (handle == gfx::screen_layout_handle) {
            // Panics when the flag says the layout is being written, before the hold is taken and
            // the layout copied.
            session::borrow_for_reading(screen_flag_);
            session::ReadHold hold(screen_flag_);
            return screen_;
        }
        // The unsigned subtraction wraps for a handle below the base, so kind is used as an index
        // only after the checks that follow.
        const std::uint32_t kind = handle - gfx::texture_layout_handle;
        if (handle < gfx::texture_layout_handle || kind >= kinds_.size())
            return Error::bad_input(std::string(unknown_layout));
        return kinds_[kind];
    }
    Result<std::uint32_t> write(std::uint32_t colour, std::int32_t x, std::int32_t y) {
        return write_surface_pixel(colour, x, y, lock_, remainder_,
                                   [this](std::uint32_t handle) { return layout_of(handle); });
    }
    gfx::SharedPixels locked_;
    gfx::SurfaceLock lock_;
    gfx::PixelLayout screen_;
    session::BorrowFlag screen_flag_ = 0;
    std::array<gfx::PixelLayout, 5> kinds_{};
    std::uint32_t remainder_ = 0;
};

TEST_F(PixelWrite, WritesInsideAndRefusesInOrder) {
    auto written = write(0xFF332211, 3, 2);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, 0x00332211u);
    // Row 2 and column 3 start at 2 x 16 + 3 x 4 = 44.
    EXPECT_EQ(bytes_of(*locked_, 2 * 16 + 12, 4), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0}));

    EXPECT_EQ(write(0, 0, 0).value(), 0u);
    lock_.pixel_handle = 0;
    EXPECT_EQ(write(0, 1, 0).value(), 0u);  // a colour of 0 needs no layout
    EXPECT_EQ(write(5, 1, 0).error().text, no_surface_format);
    // Kinds run from 0 to 4, so 5 is the first unknown one.
    lock_.pixel_handle = gfx::texture_layout_handle + 5;
    EXPECT_EQ(write(5, 1, 0).error().text, unknown_layout);
    lock_.pixel_handle = gfx::texture_layout_handle + 2;
    EXPECT_EQ(write(5, 0, 4).error().text, row_past_last);
    EXPECT_EQ(write(5, 0, -1).error().text, row_past_last);
    EXPECT_EQ(write(5, -1, 0).error().text, "past the end of a field");  // wraps past the view
    // 3 x 16 + 4 x 4 = 64 is one past the last byte. The lock is given no width, so it is the
    // length that refuses this column.
    EXPECT_EQ(write(5, 4, 3).error().text, "past the end of a field");

    locked_->length = 16;  // a view of one row
    EXPECT_EQ(write(5, 0, 1).error().text, "past the end of a field");
    lock_.pixels_handle = 8;
    EXPECT_EQ(write(5, 0, 0).error().text, locked_without_pixels);
    lock_.pixels_handle = 0;
    EXPECT_EQ(write(5, 0, 0).error().text, no_surface);
    // The handle is still 0 here, so this also pins that the screen-only answer comes ahead of the
    // missing surface.
    lock_.picture_buffer_flag = 1;
    EXPECT_EQ(write(5, 0, 0).error().text, screen_only_surface);
}

TEST_F(PixelWrite, SixteenBitPixelsAndTheScreenLayout) {
    lock_ = surface_lock(gfx::screen_layout_handle, 16, 8);
    screen_ = gfx::PixelLayout{15, {0xF800, 0x07E0, 0x001F, 0}};
    ASSERT_EQ(write(0x000880FF, 3, 1).value(), 0xFC01u);
    // Two-byte pixels at a pitch of 8 put (3, 1) at byte 14, low byte first; the two bytes after
    // it stay untouched.
    EXPECT_EQ(bytes_of(*locked_, 8 + 6, 4), (std::vector<std::uint8_t>{0x01, 0xFC, 0, 0}));
    // A layout that is being written must stop the write with a panic, not come back as an
    // ordinary error.
    screen_flag_ = -1;  // written elsewhere
    try {
        (void)write(0x1, 0, 0);
        ADD_FAILURE() << "no panic";
    } catch (const Panic& stop) {
        EXPECT_EQ(stop.message(), "already mutably borrowed");
    }
}

}  // namespace
}  // namespace zelk
