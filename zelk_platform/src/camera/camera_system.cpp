#include <SDL.h>

#include <atomic>
#include <limits>
#include <mutex>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::camera {
namespace {

std::atomic<CameraSystem*> chosen_system{nullptr};

std::optional<std::uint32_t> sdl_format_of(PixelFormat format) {
    switch (format) {
        case PixelFormat::xrgb8888: return SDL_PIXELFORMAT_RGB888;
        case PixelFormat::rgbx8888: return SDL_PIXELFORMAT_RGBX8888;
        case PixelFormat::argb8888: return SDL_PIXELFORMAT_ARGB8888;
        case PixelFormat::rgba8888: return SDL_PIXELFORMAT_RGBA8888;
        case PixelFormat::xbgr8888: return SDL_PIXELFORMAT_BGR888;
        case PixelFormat::bgrx8888: return SDL_PIXELFORMAT_BGRX8888;
        case PixelFormat::abgr8888: return SDL_PIXELFORMAT_ABGR8888;
        case PixelFormat::bgra8888: return SDL_PIXELFORMAT_BGRA8888;
        case PixelFormat::rgb24: return SDL_PIXELFORMAT_RGB24;
        case PixelFormat::bgr24: return SDL_PIXELFORMAT_BGR24;
        case PixelFormat::nv21: return SDL_PIXELFORMAT_NV21;
        case PixelFormat::nv12: return SDL_PIXELFORMAT_NV12;
        case PixelFormat::yv12: return SDL_PIXELFORMAT_YV12;
        case PixelFormat::yuy2: return SDL_PIXELFORMAT_YUY2;
        case PixelFormat::yvyu: return SDL_PIXELFORMAT_YVYU;
        case PixelFormat::iyuv: return SDL_PIXELFORMAT_IYUV;
        case PixelFormat::uyvy: return SDL_PIXELFORMAT_UYVY;
        case PixelFormat::rgb565: return SDL_PIXELFORMAT_RGB565;
        case PixelFormat::mjpg:  // SDL2 has no JPEG decoder
        case PixelFormat::unknown: break;
    }
    return std::nullopt;
}

}  // namespace

CameraSystem& camera_system() {
    if (CameraSystem* chosen = chosen_system.load()) return *chosen;
    static std::unique_ptr<CameraSystem> v4l2;
    static std::once_flag made;
    std::call_once(made, [] { v4l2 = make_v4l2_cameras(); });
    return *v4l2;
}

void set_camera_system(CameraSystem* system) {
    chosen_system.store(system);
}

std::optional<std::size_t> frame_data_length(PixelFormat format, std::int64_t pitch, std::int64_t height) {
    if (pitch < 0 || height < 0) return std::nullopt;
    const std::uint64_t p = static_cast<std::uint64_t>(pitch), h = static_cast<std::uint64_t>(height);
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
    const std::optional<std::uint32_t> from = sdl_format_of(frame.format);
    if (!from || frame.width < 1 || frame.height < 1 || frame.pitch < 1) return std::nullopt;
    const std::optional<std::size_t> needed = frame_data_length(frame.format, frame.pitch, frame.height);
    if (!needed || frame.pixels.size() < *needed) return std::nullopt;
    const std::uint64_t row = 4 * static_cast<std::uint64_t>(frame.width);
    if (row > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    std::vector<std::uint8_t> rgba(row * static_cast<std::uint64_t>(frame.height));
    if (SDL_ConvertPixels(frame.width, frame.height, *from, frame.pixels.data(), frame.pitch,
                          SDL_PIXELFORMAT_ABGR8888, rgba.data(), static_cast<int>(row)) != 0)
        return std::nullopt;
    return rgba;
}

}  // namespace zelk::camera
