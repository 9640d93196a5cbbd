// The texels of the texture locked now, read one at a time by the memory's surface-pixel reader
// (session::read_surface_pixel): the lock's size, pitch and pixel-layout handle as the surface's
// description, its locked pixels as the lent block, and the texture kinds' layouts as the pool's
// table of layouts.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/surface_pixels.hpp"

namespace zelk::gfx {

class LockedTexels {
  public:
    // A locked texture names a texture kind's layout, never the screen's: the screen's layout
    // stays empty.
    explicit LockedTexels(const GfxOwner& owner);
    // The colour (0xAARRGGBB) of texel (x, y); 0 outside the texture.
    Result<std::uint32_t> read(std::uint32_t x, std::uint32_t y);

  private:
    session::SurfaceDescription surface_;
    SurfaceView view_;
    InlineSection<session::PixelLayout> screen_;
    session::PoolLayouts pool_{};
};

}  // namespace zelk::gfx
