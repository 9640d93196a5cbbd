/*
 * Checks how locked pixels are found by handle and how reads and writes of them are bounded. A
 * registry maps a handle to the last pixels registered under it but holds them weakly, so whoever
 * locked them decides how long they live. A cache spares repeated lookups and is renewed once the
 * registry's generation moves on. Surface views and lent pool bytes refuse a range past their end,
 * and a write through a view also calls a hook and marks rows dirty.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::gfx {
namespace {

SharedPixels pixels_of(std::size_t length, std::size_t row_size) {
    return std::make_shared<LockedPixels>(pool::zero_pool_bytes(length, row_size));
}

// Registering a handle again replaces what it named.
TEST(LockedPixelsRegistry, HandlesNameTheLastPixelsRegistered) {
    SharedPixels first = pixels_of(16, 4);
    SharedPixels second = pixels_of(32, 4);
    register_locked_pixels(40, first);
    register_locked_pixels(40, second);
    EXPECT_EQ(find_locked_pixels(40), second);
    std::weak_ptr<LockedPixels> watch = first;
    first.reset();  // the registry holds no strong reference
    EXPECT_TRUE(watch.expired());
    second.reset();
    // Handle 40 was registered but its pixels are gone, and 41 never was: both give null, so a
    // caller can't tell them apart.
    EXPECT_EQ(find_locked_pixels(40), nullptr);
    EXPECT_EQ(find_locked_pixels(41), nullptr);
}

TEST(LockedPixelsRegistry, ACacheStaysValidUntilTheNextRegistration) {
    SharedPixels pixels = pixels_of(8, 4);
    register_locked_pixels(42, pixels);
    LockedPixelsCache cache;
    ASSERT_TRUE(cached_locked_pixels(cache, 42));
    const std::uint64_t generation = cache.generation;
    ASSERT_TRUE(cached_locked_pixels(cache, 42));
    // An unchanged generation shows the second lookup was served without a refresh.
    EXPECT_EQ(cache.generation, generation);
    // Registering another handle is enough to outdate the cache, even though 42 still names the
    // same pixels.
    SharedPixels other = pixels_of(8, 4);
    register_locked_pixels(43, other);
    ASSERT_TRUE(cached_locked_pixels(cache, 42));
    EXPECT_GT(cache.generation, generation);
    // This drops the last strong reference. The cache holds a weak one, so it can't keep the
    // pixels alive.
    pixels.reset();
    EXPECT_FALSE(cached_locked_pixels(cache, 42));
    EXPECT_TRUE(cache.pixels.expired());
}

TEST(SurfaceViews, BoundsOfAView) {
    test::ProgramLog log;
    // The block has 64 bytes but the view reaches only 48 of them, 3 rows of 16; the view's length
    // is the limit that counts.
    SurfaceView view{pixels_of(64, 16), 0, 48, 16, 3, 4, screen_layout_handle};
    // 40 + 8 ends exactly at 48 and passes; 41 + 8 is one byte over.
    EXPECT_TRUE(surface_bytes(view, 40, 8, "a field"));
    auto past = surface_bytes(view, 41, 8, "a field");
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "past the end of a field");
    EXPECT_EQ(log.last(), "pixels: a field: 8 bytes at offset 41, past the 48 reachable");
    // Row 2, offset 16 is byte 48, the very end: reading nothing there is allowed.
    EXPECT_TRUE(read_surface_row(view, 2, 16, 0, "a field").value().empty());

    // The write hook sees each write before it lands; the rows it touches turn dirty.
    std::vector<std::string> seen;
    view.pixels->write_hook = [&](std::uint32_t offset, std::span<const std::uint8_t> bytes,
                                  std::string_view what) {
        seen.push_back(fmt::format("{} {} {}", offset, bytes.size(), what));
    };
    // Cleared so that the marks found later can only come from the write below.
    std::fill(view.pixels->dirty_rows->begin(), view.pixels->dirty_rows->end(), 0);
    const std::vector<std::uint8_t> bytes(6, 9);
    // Six bytes from offset 12 run over the 16-byte row end: four land in row 0 and two in row 1,
    // so both turn dirty.
    ASSERT_TRUE(write_surface_row(view, 0, 12, bytes, "a field"));
    EXPECT_EQ(seen, std::vector<std::string>{"12 6 a field"});
    EXPECT_EQ(*view.pixels->dirty_rows, (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(read_surface_row(view, 1, 0, 3, "a field").value(), (std::vector<std::uint8_t>{9, 9, 0}));

    const SurfaceView empty{nullptr, 0, 0, 16, 3, 4, screen_layout_handle};
    auto none = write_surface_row(empty, 0, 0, bytes, "a field");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text, "a locked surface with no pixels");
    EXPECT_EQ(log.last(), "pixels: a field: 6 bytes of surface pixels that are not there");
}

TEST(PoolBytes, LentBytesPastTheBlockAreRefused) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    // A row size of 0 is taken as 1, so five bytes make five rows.
    pool::PoolBytes block = pool::pool_bytes_of(bytes, 0);
    EXPECT_EQ(block.row_size, 1u);
    EXPECT_EQ(block.row_count(), 5u);
    EXPECT_EQ(pool::read_lent_bytes(block, 1, 4, "a block").value(), (std::vector<std::uint8_t>{2, 3, 4, 5}));
    auto past = pool::read_lent_bytes(block, 2, 4, "a block");
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "past the end of a field");
    // In 32 bits, 0xFFFFFFFF + 5 would wrap to 4 and seem to fit the block; it has to be refused,
    // with nothing written.
    EXPECT_FALSE(pool::write_lent_bytes(block, 0xFFFFFFFF, bytes, "a block"));
    EXPECT_EQ(pool::read_lent_bytes(block, 0, 5, "a block").value(), bytes);
}

}  // namespace
}  // namespace zelk::gfx
