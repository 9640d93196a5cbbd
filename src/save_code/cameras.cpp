/*
 * Turns what the camera system reports into a sorted list, a yes or no kept for the run, and an
 * opened camera. The presence check and the scanning page share list_cameras, so an index into the
 * list keeps its meaning while the system reports the same cameras. open_camera picks its mode
 * through best_mode, which ranks by format_class before anything else. Failures carry no reason: a
 * list comes back empty, an opened camera as none.
 */
#include "save_code/cameras.hpp"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace zelk::save_code {
namespace {

constexpr std::int64_t wanted_pixels = 1920 * 1080;
constexpr std::int64_t least_frame_rate = 10;

// Whole frames a second, rounded down: 30000/1001 gives 29. A denominator of 0 or 1 divides by 1,
// so there is no division by zero.
std::int64_t frame_rate_of(const CameraMode& mode) {
    const std::int64_t denominator = mode.framerate_denominator < 2 ? 1 : mode.framerate_denominator;
    return std::int64_t{mode.framerate_numerator} / denominator;
}

std::uint32_t position_rank(camera::CameraPosition position) {
    switch (position) {
        case camera::CameraPosition::back_facing: return 0;
        case camera::CameraPosition::unknown: return 1;
        case camera::CameraPosition::front_facing: return 2;
    }
    return 1;
}

}  // namespace

std::uint32_t format_class(camera::PixelFormat format) {
    using camera::PixelFormat;
    switch (format) {
        case PixelFormat::xrgb8888: case PixelFormat::rgbx8888: case PixelFormat::argb8888:
        case PixelFormat::rgba8888: case PixelFormat::xbgr8888: case PixelFormat::bgrx8888:
        case PixelFormat::abgr8888: case PixelFormat::bgra8888: case PixelFormat::rgb24:
        case PixelFormat::bgr24: case PixelFormat::nv21: case PixelFormat::nv12: case PixelFormat::yv12:
        case PixelFormat::yuy2: case PixelFormat::yvyu: case PixelFormat::iyuv: case PixelFormat::uyvy:
            return 0;
        case PixelFormat::mjpg:
            return 2;
        case PixelFormat::rgb565:
        case PixelFormat::unknown:
            break;
    }
    return 1;
}

std::optional<std::size_t> best_mode(std::span<const CameraMode> modes) {
    if (modes.empty()) return std::nullopt;
    // Smaller is better in every key.
    auto keys = [](const CameraMode& mode) {
        const std::int64_t rate = frame_rate_of(mode);
        const std::int64_t pixels = std::int64_t{mode.width} * std::int64_t{mode.height};
        const std::int64_t distance = pixels > wanted_pixels ? pixels - wanted_pixels : wanted_pixels - pixels;
        // Tuples compare from the left, so a later key counts only when the earlier ones are
        // equal. With class and rate equal, 1280 x 720 (1,152,000 pixels away) beats 2560 x 1440
        // (1,612,800 away). The rate is negated because smaller wins.
        return std::tuple(format_class(mode.format), rate >= least_frame_rate ? 0 : 1, distance, -rate);
    };
    std::size_t best = 0;
    for (std::size_t k = 1; k < modes.size(); ++k)
        if (keys(modes[k]) < keys(modes[best])) best = k;
    return best;
}

bool camera_present_in(CameraSystem& system) {
    return system.start() && !list_cameras(system).empty();
}

bool camera_present() {
    static bool present = false;
    static std::once_flag worked_out;
    // The answer is kept, so a camera plugged in after the first call does not change it.
    std::call_once(worked_out, [] { present = camera_present_in(camera::camera_system()); });
    return present;
}

std::vector<CameraId> list_cameras(CameraSystem& system) {
    std::optional<std::vector<CameraId>> ids = system.cameras();
    if (!ids) return {};
    // The sort must be stable to keep the system's order among cameras of equal rank.
    std::stable_sort(ids->begin(), ids->end(), [&](CameraId a, CameraId b) {
        return position_rank(system.position(a)) < position_rank(system.position(b));
    });
    return std::move(*ids);
}

std::optional<OpenedCamera> open_camera(CameraSystem& system, CameraId id) {
    std::vector<CameraMode> modes;
    if (auto formats = system.formats(id)) {
        for (const std::optional<CameraMode>& mode : *formats)
            if (mode) modes.push_back(*mode);
    }
    const std::optional<std::size_t> best = best_mode(modes);
    // The index is into modes, which has the empty entries left out, not into the system's own
    // list. Without a usable mode the camera is still opened, with a null mode.
    std::unique_ptr<camera::OpenCamera> opened = system.open(id, best ? &modes[*best] : nullptr);
    if (!opened) return std::nullopt;
    return OpenedCamera{std::move(opened), system.position(id) == camera::CameraPosition::front_facing};
}

}  // namespace zelk::save_code
