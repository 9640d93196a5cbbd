// The graphics owner's screen as a zeroed 800 x 600 picture of 32 bits with sink typefaces in the
// given slots, for steps that draw through the owners; the owner's lock is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gfx/screen/screen.hpp"
#include "owners/owners.hpp"
#include "render/quads/switches.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/drawing_sink.hpp"

namespace zelk::test {

// The harness's screen as a zeroed 32-bit picture of its own, put back when the test ends.
struct OwnerScreen {
    static constexpr std::uint32_t width = 800, height = 600;

    OwnerScreen(Owners& owners, std::initializer_list<std::uint32_t> typefaces)
        : gfx(owners.picture->gfx), kept_lock(gfx.surface.lock), kept_clip(gfx.surface.clip) {
        gfx::draw2d::set_switches({false, false, false});
        const Status faces = test::make_sink_typefaces(gfx.glyph_store, typefaces);
        EXPECT_TRUE(faces) << (faces ? "" : faces.error().text);
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        gfx::SurfaceLock& lock = gfx.surface.lock;
        lock.width = width, lock.height = height, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = width * 4;
        lock.pixels_handle = gfx::screen_pixels_handle;
        gfx::clip_to_whole_surface(gfx.surface);
        gfx.surface.locked = 1;
    }
    ~OwnerScreen() {
        gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
        gfx.surface.locked = 0;
        gfx.surface.lock = kept_lock;
        gfx.surface.clip = kept_clip;
    }
    // Whether any pixel of rows y0 .. y1 - 1 between x0 and x1 - 1 is lit.
    bool lit_in(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) const {
        const std::vector<std::uint8_t> bytes = *pool::read_lent_bytes(*pixels, 0, width * height * 4, "the screen");
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x)
                for (std::uint32_t c = 0; c < 3; ++c)
                    if (bytes[(std::size_t{y} * width + x) * 4 + c] != 0) return true;
        return false;
    }
    // Whether any pixel of the screen is lit, then the screen cleared.
    bool drawn_and_cleared() {
        std::vector<std::uint8_t> bytes = *pool::read_lent_bytes(*pixels, 0, width * height * 4, "the screen");
        bool lit = false;
        for (const std::uint8_t b : bytes) lit = lit || b != 0;
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        EXPECT_TRUE(pool::write_lent_bytes(*pixels, 0, bytes, "the screen"));
        return lit;
    }

    gfx::GfxOwner& gfx;
    gfx::SurfaceLock kept_lock;
    gfx::ClipRect kept_clip;
    std::shared_ptr<gfx::LockedPixels> pixels =
        std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4));
};

}  // namespace zelk::test
