// Filling the surface lock: the window's pixels as the surface of 2D drawing, the picture buffer
// (or the mode's description) as the surface, and the view of the locked screen's rows.
#pragma once

#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::uint32_t no_size_code = 0x80A19091;
inline constexpr std::uint32_t no_depth_code = 0x80A19092;

// Locks the screen's pixels for 2D drawing unless no screen is open or the quit switch is set;
// gives the locked flag.
bool lock_screen(GfxOwner& owner, const shell::WindowRecord& window);
// The picture buffer (or, with none, the mode's size and depth) becomes the surface; fails
// with game error code 0x80A19091 (no size) or 0x80A19092 (no depth), leaving the lock as it was.
Status picture_as_surface(GfxOwner& owner);
// The rows of the locked screen; refused when the picture buffer is the surface.
Result<SurfaceView> locked_surface_view(const GfxOwner& owner);

}  // namespace zelk::gfx
