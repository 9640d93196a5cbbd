/*
 * Builds a drawing surface over bytes in memory so that tests can read and write single pixels.
 * The constructor fills the bytes, registers them under the screen's handle and describes them in
 * the owner's surface lock; the accessors then address the same bytes directly.
 */
#include "surface_fixture.hpp"

#include <algorithm>

#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::gfx::test_support {

LockedScreen::LockedScreen(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t fill,
                           std::size_t lent_bytes)
    : width(width), height(height), bytes(bits / 8) {
    // lent_bytes can cut the buffer short while the lock still describes the full size: 4 x 4 at
    // 32 bits with 10 lent gives 10 bytes, not 64.
    std::vector<std::uint8_t> raw(std::min<std::size_t>(std::size_t{width} * height * bytes, lent_bytes));
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(fill >> (8 * (i % bytes)));
    pixels = std::make_shared<LockedPixels>(pool::pool_bytes_of(raw, width * bytes));
    register_locked_pixels(screen_pixels_handle, pixels);
    SurfaceLock& lock = owner->surface.lock;
    lock.width = width;
    lock.height = height;
    lock.bits = bits;
    lock.bytes_per_pixel = bytes;
    lock.pitch = lock.stride = width * bytes;
    lock.pitch_dwords = lock.pitch / 4;
    lock.pixel_handle = screen_layout_handle;
    lock.pixels_handle = screen_pixels_handle;
    clip_to_whole_surface(owner->surface);
}

std::uint32_t LockedScreen::at(std::uint32_t x, std::uint32_t y) const {
    // Rows have no padding, so the offset needs only the width; the low byte comes first, matching
    // the fill.
    const auto read = pool::read_lent_bytes(*pixels, (y * width + x) * bytes, bytes, "test");
    std::uint32_t word = 0;
    for (std::uint32_t b = 0; b < bytes; ++b) word |= std::uint32_t{read.value()[b]} << (8 * b);
    return word;
}

void LockedScreen::set(std::uint32_t x, std::uint32_t y, std::uint32_t word) {
    std::vector<std::uint8_t> raw(bytes);
    for (std::uint32_t b = 0; b < bytes; ++b) raw[b] = static_cast<std::uint8_t>(word >> (8 * b));
    (void)pool::store_lent_bytes(*pixels, (y * width + x) * bytes, raw);
}

}  // namespace zelk::gfx::test_support
