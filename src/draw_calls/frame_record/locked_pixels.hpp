// The surfaces 2D code draws into over the locked pixels (zelk/platform/pool/locked_pixels.hpp):
// the owner's surface fields and clip rectangle, and a surface view, a window of rows onto
// locked pixels whose reads and writes check their bounds and log what they refuse.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/scratch.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"

namespace zelk::gfx {

struct ClipRect {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;  // all inclusive
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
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
    Scratch scratch;  // what the last glyph or rectangle left of its clipping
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

// The locked pixels of the handle as the lock's rows: offset 0, length min(their length,
// height x stride), the stride as pitch, bits / 8 bytes a pixel. No pixels give a view of length
// 0, so every row access fails.
SurfaceView surface_view_of(const SurfaceLock& lock, std::uint32_t pixels_handle);
// The same over the lock's own locked pixels.
inline SurfaceView surface_view_of(const SurfaceLock& lock) {
    return surface_view_of(lock, lock.pixels_handle);
}

// The pixels when start + size lies within the view's length; what names the field in the log.
Result<SharedPixels> surface_bytes(const SurfaceView& view, std::uint64_t start, std::uint64_t size,
                                   std::string_view what);
Result<std::vector<std::uint8_t>> read_surface_row(const SurfaceView& view, std::uint32_t row,
                                                   std::uint32_t x, std::uint64_t size,
                                                   std::string_view what);
Status write_surface_row(const SurfaceView& view, std::uint32_t row, std::uint32_t x,
                         std::span<const std::uint8_t> bytes, std::string_view what);
// Zeroes `count` whole rows of the locked surface from `first`; `past_rows` is the refusal when
// they pass its last row, checked before any is written.
Status clear_surface_rows(const SurfaceLock& lock, std::uint32_t first, std::uint32_t count, std::string_view past_rows,
                          std::string_view what);

}  // namespace zelk::gfx
