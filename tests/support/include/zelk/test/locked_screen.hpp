// A small screen of locked pixels that a graphics owner's surface lock names, for the tests of
// the game's 2D drawing (programs that link the game's library).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/owner.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::test {

// Registers a width x height screen at `bits` a pixel, every pixel holding `fill`, as the screen's
// locked pixels (lent_bytes caps its length) and locks the owner's surface onto the whole of it
// with the clip over it all; gives the pixels.
inline gfx::SharedPixels lock_filled_screen(gfx::GfxOwner& owner, std::uint32_t width, std::uint32_t height,
                                            std::uint32_t bits, std::uint32_t fill,
                                            std::size_t lent_bytes = SIZE_MAX) {
    const std::uint32_t bytes = bits / 8;
    std::vector<std::uint8_t> raw(std::min<std::size_t>(std::size_t{width} * height * bytes, lent_bytes));
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(fill >> (8 * (i % bytes)));
    auto pixels = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(raw, width * bytes));
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::SurfaceLock& lock = owner.surface.lock;
    lock = gfx::SurfaceLock{};
    lock.width = width;
    lock.height = height;
    lock.bits = bits;
    lock.bytes_per_pixel = bytes;
    lock.pitch = lock.stride = width * bytes;
    lock.pitch_dwords = lock.pitch / 4;
    lock.pixel_handle = gfx::screen_layout_handle;
    lock.pixels_handle = gfx::screen_pixels_handle;
    gfx::clip_to_whole_surface(owner.surface);
    return pixels;
}

}  // namespace zelk::test
