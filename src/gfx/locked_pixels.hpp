// Locked pixels: pooled pixel blocks shared by reference count and named in a process-wide
// registry by a u32 handle (1 the screen, 2 and up textures), which holds only weak references.
// The surface lock describes the picture 2D code draws into; a surface view is a window of rows
// onto locked pixels whose reads and writes check their bounds and log what they refuse.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/pool_bytes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

using LockedPixels = pool::PoolBytes;
using SharedPixels = std::shared_ptr<LockedPixels>;

inline constexpr std::uint32_t screen_pixels_handle = 1;
inline constexpr std::uint32_t screen_layout_handle = 0xCD000000;
inline constexpr std::uint32_t texture_layout_handle = 0xCD000100;  // | texture kind 0..4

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

struct ClipRect {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;  // all inclusive
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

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

// The pixel layout of one texture kind as the owner keeps it.
struct TextureLayout {
    PixelLayout layout;
    std::uint32_t flag = 0;
    std::uint32_t bytes_per_pixel = 0;
    std::uint32_t number = 0;
};

// The owner's fields of the open screen and of the locked surface.
struct SurfaceFields {
    ClipRect clip;
    SurfaceLock lock;
    std::uint8_t screen_open = 0;
    std::uint32_t screen_handle = 0;
    std::uint32_t screen_stride = 0;
    std::uint32_t extra_row_bytes = 0;
    std::uint8_t locked = 0;
    std::uint8_t texture_flag = 0;
    KnownLayouts known_layouts;
    std::array<TextureLayout, 5> texture_layouts{};
};

// Fills the clip rectangle with the whole of the lock's surface.
void clip_to_whole_surface(SurfaceFields& fields);

struct SurfaceView {
    SharedPixels pixels;  // none: the surface has no pixels
    std::int32_t offset = 0;
    std::int32_t length = 0;
    std::int32_t pitch = 0;
    std::int32_t rows = 0;
    std::uint32_t bytes_per_pixel = 0;
    std::uint32_t pixel_handle = 0;
};

inline constexpr std::string_view no_surface_pixels = "a locked surface with no pixels";
inline constexpr std::string_view row_past_surface = "a row past the surface's last";

// The pixels when start + size lies within the view's length; what names the field in the log.
Result<SharedPixels> surface_bytes(const SurfaceView& view, std::uint64_t start, std::uint64_t size,
                                   std::string_view what);
Result<std::vector<std::uint8_t>> read_surface_row(const SurfaceView& view, std::uint32_t row,
                                                   std::uint32_t x, std::uint64_t size,
                                                   std::string_view what);
Status write_surface_row(const SurfaceView& view, std::uint32_t row, std::uint32_t x,
                         std::span<const std::uint8_t> bytes, std::string_view what);

}  // namespace zelk::gfx
