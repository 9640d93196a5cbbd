// A picture test with a locked screen of given size and depth, its pixels registered as the
// screen's locked pixels.
#pragma once

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "gfx/screen/window_record.hpp"
#include "picture_fixture.hpp"

namespace zelk::gfx::test_support {

// Gives a test a locked screen in memory: screen() builds the pixels, registers them under the
// screen's handle and describes them in the window record and the owner's lock, and screen_word()
// reads single pixels back. Code under test finds the pixels through the handle, while the test
// reads them through the shared pointer. A second call to screen() replaces the pixels and the
// lock, so cases in a loop start afresh.
class ScreenTest : public PictureTest {
protected:
    // A width x height screen of the given depth whose pixel k holds words[k % size].
    void screen(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const std::vector<std::uint32_t>& words) {
        const std::uint32_t bpp = bits / 8;
        std::vector<std::uint8_t> bytes(std::size_t{width} * height * bpp);
        for (std::size_t k = 0; k < std::size_t{width} * height; ++k) {
            // The list is repeated over the screen and must not be empty, since its size is the
            // divisor.
            const std::uint32_t w = words[k % words.size()];
            // Stored low byte first; a 16-bit screen keeps the low two bytes of the word.
            for (std::uint32_t b = 0; b < bpp; ++b) bytes[k * bpp + b] = static_cast<std::uint8_t>(w >> (8 * b));
        }
        pixels = std::make_shared<LockedPixels>(pool::pool_bytes_of(bytes, width * bpp));
        register_locked_pixels(screen_pixels_handle, pixels);
        window.screen.width = width;
        window.screen.height = height;
        if (bits == 16) {
            window.screen.layout_key = 0xE0F8FBFD;
            window.screen.masks = {0x1F, 0x7E0, 0xF800, 0};
        } else {
            window.screen.layout_key = 0xE0000000;
            window.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
        }
        SurfaceLock& lock = owner.surface.lock;
        // Starts from an empty lock so that flags set by an earlier case do not survive.
        lock = SurfaceLock{};
        // The clip's limits are inclusive: a width of 4 gives 0 to 3.
        owner.surface.clip = {0, static_cast<std::int32_t>(width) - 1, 0, static_cast<std::int32_t>(height) - 1};
        lock.width = width;
        lock.height = height;
        lock.bits = bits;
        lock.bytes_per_pixel = bpp;
        lock.pitch = lock.stride = width * bpp;
        lock.pixel_handle = screen_layout_handle;
        lock.pixels_handle = screen_pixels_handle;
    }
    std::uint32_t screen_word(std::size_t k) const {
        const std::uint32_t bpp = owner.surface.lock.bytes_per_pixel;
        std::uint32_t w = 0;
        for (std::uint32_t b = 0; b < bpp; ++b) {
            // Picks single bytes out of 32-bit words: 16-bit pixel 3 is bytes 6 and 7, the top
            // half of word 1.
            w |= std::uint32_t{static_cast<std::uint8_t>(pixels->words[(k * bpp + b) / 4] >> (8 * ((k * bpp + b) % 4)))} << (8 * b);
        }
        return w;
    }

    shell::WindowRecord window;
    SharedPixels pixels;
};

}  // namespace zelk::gfx::test_support
