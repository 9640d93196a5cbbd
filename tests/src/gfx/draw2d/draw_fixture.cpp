/*
 * Puts the 2D drawing state that outlives a test back to a known start, and gives tests surfaces,
 * glyph tables and palettes to draw with. A test makes its screen first, draws through the owner,
 * then reads the pixels back as words or bytes. Those reads take their bytes from the locked
 * screen, even once the surface has become a picture buffer.
 */
#include "draw_fixture.hpp"

#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/locked_screen.hpp"

namespace zelk::gfx::test_support {

void DrawTest::SetUp() {
    switches(false);
    (void)draw2d::take_frame_list();
    draw2d::forget_check_copy();
}

void DrawTest::TearDown() {
    (void)draw2d::take_frame_list();
    // Taking the frame list does not drop the check copy, so it is forgotten separately here and
    // in SetUp.
    draw2d::forget_check_copy();
    register_locked_pixels(screen_pixels_handle, nullptr);
}

void DrawTest::switches(bool noting, bool quads_on, bool quad_check) {
    draw2d::set_switches({noting, quads_on, quad_check});
}

void DrawTest::screen(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t fill) {
    pixels = test::lock_filled_screen(owner, width, height, bits, fill);
}

void DrawTest::picture_buffer_surface(std::uint32_t width, std::uint32_t height) {
    owner.buffers[0].bytes = Bytes(std::size_t{width} * height * 4, 0);
    SurfaceLock& lock = owner.surface.lock;
    lock.width = width;
    lock.height = height;
    lock.bits = 32;
    lock.bytes_per_pixel = 4;
    lock.pitch = lock.stride = width * 4;
    lock.picture_buffer_flag = 1;
    // The surface's buffer number counts from 1, so number 1 is buffers[0].
    lock.picture_buffer_number = 1;
    clip_to_whole_surface(owner.surface);
}

std::uint32_t DrawTest::hold_table(const std::vector<Bytes>& records) {
    const std::uint32_t table = hold_glyph_table(owner.glyph_store, list).value();
    EXPECT_TRUE(write_glyph_source(owner.glyph_store, table, 0, glyph_table(records)).ok());
    return table;
}

std::uint32_t DrawTest::hold_palette_words(const std::vector<std::uint32_t>& words) {
    const std::uint32_t palette = hold_palette(owner.glyph_store, list).value();
    for (std::size_t i = 0; i < words.size(); ++i)
        set_palette_word(palette, static_cast<std::uint32_t>(i), words[i]);
    return palette;
}

void DrawTest::set_palette_word(std::uint32_t palette, std::uint32_t index, std::uint32_t word) {
    Bytes bytes;
    // Lowest byte first: 0x00123456 is stored as 56 34 12 00.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
    EXPECT_TRUE(write_glyph_source(owner.glyph_store, palette, std::uint64_t{index} * 4, bytes).ok());
}

std::uint32_t DrawTest::screen_word(std::size_t x, std::size_t y) const {
    const Bytes all = screen_bytes();
    const std::uint32_t bpp = owner.surface.lock.bytes_per_pixel;
    // The stride is in bytes: on an 8-wide 32-bit screen (3, 1) is at 32 + 12 = 44.
    const std::size_t at = y * owner.surface.lock.stride + x * bpp;
    std::uint32_t w = 0;
    for (std::uint32_t b = 0; b < bpp; ++b) w |= std::uint32_t{all[at + b]} << (8 * b);
    return w;
}

Bytes DrawTest::screen_bytes() const {
    return pool::read_lent_bytes(*pixels, 0, pixels->length, "the test's screen").value();
}

std::size_t DrawTest::canvas_bytes_written(const Bytes& canvas) const {
    const Bytes now = screen_bytes();
    EXPECT_EQ(canvas.size(), now.size());
    std::size_t written = 0;
    for (std::size_t k = 0; k < std::min(now.size(), canvas.size()); ++k) {
        // A drawn byte that happens to be 0xAA is neither counted nor compared, so test colours
        // should avoid it.
        if (canvas[k] == draw2d::canvas_background) continue;
        ++written;
        EXPECT_EQ(canvas[k], now[k]) << "byte " << k;
    }
    return written;
}

}  // namespace zelk::gfx::test_support
