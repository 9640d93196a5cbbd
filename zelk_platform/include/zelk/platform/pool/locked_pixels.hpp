// Locked pixels: pooled pixel blocks shared by reference count and named in a process-wide
// registry by a u32 handle (1 the screen, 2 and up textures), which holds only weak references;
// the surface lock that names the locked picture by its handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::gfx {

using LockedPixels = pool::PoolBytes;
using SharedPixels = std::shared_ptr<LockedPixels>;

inline constexpr std::uint32_t screen_pixels_handle = 1;
inline constexpr std::uint32_t screen_layout_handle = 0xCD000000;
inline constexpr std::uint32_t texture_layout_handle = 0xCD000100;  // | texture kind 0..4

inline constexpr std::string_view no_surface_pixels = "a locked surface with no pixels";
inline constexpr std::string_view row_past_surface = "a row past the surface's last";
inline constexpr std::string_view no_such_layout = "a pixel layout's handle that names none";
inline constexpr std::string_view screen_only_surface =
    "the picture buffer as the surface of code that draws on the screen only";

// Replaces any earlier entry of the handle, then raises the generation.
void register_locked_pixels(std::uint32_t handle, const SharedPixels& pixels);
// A new strong reference while the handle's pixels live.
SharedPixels find_locked_pixels(std::uint32_t handle);
std::uint64_t locked_pixels_generation();

// A holder's cached look-up, trusted while the generation and handle match and the pixels live.
struct LockedPixelsCache {
    std::uint64_t generation = 0;
    std::uint32_t handle = 0;
    std::weak_ptr<LockedPixels> pixels;
};
bool cached_locked_pixels(LockedPixelsCache& cache, std::uint32_t handle);

// The picture that 2D code draws into: its size and layout, the pixel-layout handle, and the
// locked pixels behind it (or the picture buffer when picture_buffer_flag is 1).
struct SurfaceLock {
    std::uint32_t origin_x = 0, origin_y = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t bits = 0, bytes_per_pixel = 0;
    std::uint32_t pitch = 0, pitch_dwords = 0;
    std::uint32_t pixel_handle = 0;
    std::uint32_t stride = 0;
    std::uint32_t pixels_handle = 0;  // 0: none
    std::uint32_t row_end_gap = 0;
    std::uint32_t picture_buffer_flag = 0;
    std::uint32_t picture_buffer_number = 0;
    friend bool operator==(const SurfaceLock&, const SurfaceLock&) = default;
};

}  // namespace zelk::gfx
