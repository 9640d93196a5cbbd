// A graphics owner whose surface lock names a small screen of locked pixels at 16 or 32 bits
// a pixel, every pixel starting as one word.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/owner.hpp"
#include "render/quads/quads.hpp"
#include "render/quads/switches.hpp"
#include "zelk/test/quads_forced.hpp"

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

using test::QuadsForced;

}  // namespace zelk::gfx::test_support
