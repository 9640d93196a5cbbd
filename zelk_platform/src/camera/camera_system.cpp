/*
 * Keeps the program's current camera system and turns captured frames into RGBA bytes.
 * camera_system() prefers a system installed with set_camera_system() and otherwise makes the V4L2
 * one on first use. For a conversion, the frame's form is first mapped to SDL's, then its pitch
 * and byte count are checked against what SDL will read, and only then does SDL touch the pixels.
 * A frame that fails a check gives no value.
 */
#include <SDL.h>

#include <atomic>
#include <limits>
#include <mutex>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::camera {
namespace {

// Not owned: whoever installs a system keeps it alive while it is installed or a reference from
// camera_system() is in use. Null lets the V4L2 system serve.
std::atomic<CameraSystem*> chosen_system{nullptr};

// A form as SDL reads it: SDL's own format, and the bytes a row takes as groups of pixels (two
// pixels in four bytes for the packed YUV forms; the Y plane's row for the 4:2:0 forms).
struct SdlForm {
    std::uint32_t format = 0;
    std::uint32_t group_pixels = 1, group_bytes = 0;
};

// No value means that SDL cannot convert the form, which ends convert_frame_to_rgba before a pixel
// is read.
std::optional<SdlForm> sdl_form_of(PixelFormat format) {
    switch (format) {
        case PixelFormat::xrgb8888: return SdlForm{SDL_PIXELFORMAT_RGB888, 1, 4};
        case PixelFormat::rgbx8888: return SdlForm{SDL_PIXELFORMAT_RGBX8888, 1, 4};
        case PixelFormat::argb8888: return SdlForm{SDL_PIXELFORMAT_ARGB8888, 1, 4};
        case PixelFormat::rgba8888: return SdlForm{SDL_PIXELFORMAT_RGBA8888, 1, 4};
        case PixelFormat::xbgr8888: return SdlForm{SDL_PIXELFORMAT_BGR888, 1, 4};
        case PixelFormat::bgrx8888: return SdlForm{SDL_PIXELFORMAT_BGRX8888, 1, 4};
        case PixelFormat::abgr8888: return SdlForm{SDL_PIXELFORMAT_ABGR8888, 1, 4};
        case PixelFormat::bgra8888: return SdlForm{SDL_PIXELFORMAT_BGRA8888, 1, 4};
        case PixelFormat::rgb24: return SdlForm{SDL_PIXELFORMAT_RGB24, 1, 3};
        case PixelFormat::bgr24: return SdlForm{SDL_PIXELFORMAT_BGR24, 1, 3};
        case PixelFormat::nv21: return SdlForm{SDL_PIXELFORMAT_NV21, 1, 1};
        case PixelFormat::nv12: return SdlForm{SDL_PIXELFORMAT_NV12, 1, 1};
        case PixelFormat::yv12: return SdlForm{SDL_PIXELFORMAT_YV12, 1, 1};
        case PixelFormat::yuy2: return SdlForm{SDL_PIXELFORMAT_YUY2, 2, 4};
        case PixelFormat::yvyu: return SdlForm{SDL_PIXELFORMAT_YVYU, 2, 4};
        case PixelFormat::iyuv: return SdlForm{SDL_PIXELFORMAT_IYUV, 1, 1};
        case PixelFormat::uyvy: return SdlForm{SDL_PIXELFORMAT_UYVY, 2, 4};
        case PixelFormat::rgb565: return SdlForm{SDL_PIXELFORMAT_RGB565, 1, 2};
        case PixelFormat::mjpg:  // SDL2 has no JPEG decoder
        case PixelFormat::unknown: break;
    }
    return std::nullopt;
}

// SDL reads a row of the form's width from every pitch it is given, and the chroma rows of NV12
// and NV21 at the pitch rounded up to even: a shorter pitch, or an odd one there, would have it
// read past the frame.
bool sdl_reads_within(const SdlForm& form, PixelFormat format, std::int64_t width, std::int64_t pitch) {
    // Rounded up to whole groups: a YUY2 row of 5 pixels is 3 groups, so its pitch must be at
    // least 12 bytes.
    const std::int64_t groups = (width + form.group_pixels - 1) / form.group_pixels;
    if (pitch < groups * form.group_bytes) return false;
    return !((format == PixelFormat::nv12 || format == PixelFormat::nv21) && pitch % 2 != 0);
}

}  // namespace

CameraSystem& camera_system() {
    if (CameraSystem* chosen = chosen_system.load()) return *chosen;
    static std::unique_ptr<CameraSystem> v4l2;
    static std::once_flag made;
    // Threads that arrive together here still make one system, and the later ones wait until it is
    // ready.
    std::call_once(made, [] { v4l2 = make_v4l2_cameras(); });
    return *v4l2;
}

void set_camera_system(CameraSystem* system) {
    chosen_system.store(system);
}

std::optional<std::size_t> frame_data_length(PixelFormat format, std::int64_t pitch, std::int64_t height) {
    if (pitch < 0 || height < 0) return std::nullopt;
    const std::uint64_t p = static_cast<std::uint64_t>(pitch), h = static_cast<std::uint64_t>(height);
    // Chroma sizes round up so that odd frames keep their last row and column. NV12 at pitch 640
    // and height 480 takes 307200 bytes of Y and 240 * 640 = 153600 of chroma, 460800 in all; IYUV
    // at pitch 5 and height 3 takes 15 + 2 * (2 * 3) = 27.
    const std::uint64_t half_rows = (h + 1) / 2, half_pitch = (p + 1) / 2;
    std::uint64_t length = 0;
    if (__builtin_mul_overflow(p, h, &length)) return std::nullopt;
    std::uint64_t extra = 0;
    if (format == PixelFormat::nv12 || format == PixelFormat::nv21) {
        if (__builtin_mul_overflow(half_rows, p, &extra)) return std::nullopt;
    } else if (format == PixelFormat::iyuv || format == PixelFormat::yv12) {
        if (__builtin_mul_overflow(half_rows, half_pitch, &extra) || __builtin_mul_overflow(extra, 2, &extra))
            return std::nullopt;
    }
    if (__builtin_add_overflow(length, extra, &length) || length > std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

std::optional<std::vector<std::uint8_t>> convert_frame_to_rgba(const CameraFrame& frame) {
    const std::optional<SdlForm> from = sdl_form_of(frame.format);
    if (!from || frame.width < 1 || frame.height < 1 || frame.pitch < 1) return std::nullopt;
    if (!sdl_reads_within(*from, frame.format, frame.width, frame.pitch)) return std::nullopt;
    const std::optional<std::size_t> needed = frame_data_length(frame.format, frame.pitch, frame.height);
    if (!needed || frame.pixels.size() < *needed) return std::nullopt;
    const std::uint64_t row = 4 * static_cast<std::uint64_t>(frame.width);
    // SDL takes the pitch as an int, so a row of more than 2147483647 bytes cannot be passed on.
    if (row > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    std::vector<std::uint8_t> rgba(row * static_cast<std::uint64_t>(frame.height));
    // ABGR8888 names the packed 32-bit value; on a little-endian machine its bytes lie in memory
    // as R, G, B, A.
    if (SDL_ConvertPixels(frame.width, frame.height, from->format, frame.pixels.data(), frame.pitch,
                          SDL_PIXELFORMAT_ABGR8888, rgba.data(), static_cast<int>(row)) != 0)
        return std::nullopt;
    return rgba;
}

}  // namespace zelk::camera
