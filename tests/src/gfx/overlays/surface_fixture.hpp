// A graphics owner whose surface lock names a small screen of locked pixels at 16 or 32 bits
// a pixel, every pixel starting as one word.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/draw2d/quads.hpp"
#include "gfx/draw2d/switches.hpp"
#include "gfx/owner.hpp"

namespace zelk::gfx::test_support {

struct LockedScreen {
    LockedScreen(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t fill,
                 std::size_t lent_bytes = SIZE_MAX);

    std::uint32_t at(std::uint32_t x, std::uint32_t y) const;
    void set(std::uint32_t x, std::uint32_t y, std::uint32_t word);

    std::unique_ptr<GfxOwner> owner = std::make_unique<GfxOwner>();
    SharedPixels pixels;
    std::uint32_t width, height, bytes;
};

// Glyphs and solid rectangles go to pending quads while one of these lives, as with a hardware
// renderer that draws them; on leaving, the quads are dropped and the switches are the defaults.
struct QuadsForced {
    QuadsForced() {
        draw2d::set_switches({false, true, false});
        draw2d::prepare_quads(true);
    }
    ~QuadsForced() {
        draw2d::reset_quads();
        draw2d::set_backend_draws_quads(false);
        draw2d::set_switches({});
    }
    QuadsForced(const QuadsForced&) = delete;
    QuadsForced& operator=(const QuadsForced&) = delete;
};

}  // namespace zelk::gfx::test_support
