// One pixel written into the locked picture: the game's 32-bit colour converted to the
// picture's pixel layout, measured against the picture's view and its lent block, then stored
// little-endian in 2 or 4 bytes. A refused write leaves the picture untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"

namespace zelk::pool {

inline constexpr std::string_view no_surface_format = "no surface format";
inline constexpr std::string_view screen_only_surface = gfx::screen_only_surface;
inline constexpr std::string_view no_surface = "no surface";
inline constexpr std::string_view unknown_layout = gfx::no_such_layout;
inline constexpr std::string_view row_past_last = gfx::row_past_surface;
inline constexpr std::string_view locked_without_pixels = gfx::no_surface_pixels;
inline constexpr std::string_view surface_pixel_field = "a surface's pixel";

// The layout a pixel-layout handle names (the screen's under its borrow flag, or a texture
// kind's), or the refusal "a pixel layout's handle that names none".
using LayoutOfHandle = std::function<Result<gfx::PixelLayout>(std::uint32_t handle)>;

// Writes one pixel at (x, y) of the lock's picture and gives the value written or the refusal.
// A colour of 0 is 0 in every layout and needs none; a bit-form conversion leaves the channel
// bytes in remainder. The pixels are found in the locked-pixels registry by the lock's handle.
Result<std::uint32_t> write_surface_pixel(std::uint32_t colour, std::int32_t x, std::int32_t y,
                                          const gfx::SurfaceLock& lock, std::uint32_t& remainder,
                                          const LayoutOfHandle& layout_of);

}  // namespace zelk::pool
