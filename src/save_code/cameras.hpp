// The cameras a save code can be scanned with: whether there is one, the order they are offered
// in (back-facing first), and a camera opened in the format it is best read in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::save_code {

using camera::CameraId;
using camera::CameraMode;
using camera::CameraSystem;

// 0 the forms the scanning page converts itself, 2 MJPG, 1 every other.
std::uint32_t format_class(camera::PixelFormat format);

// The index of the mode to open a camera with: the lowest class, then a frame rate of at least
// 10 a second, then the pixel count nearest 1920 x 1080, then more frames a second; the earlier
// on a tie. None for no mode.
std::optional<std::size_t> best_mode(std::span<const CameraMode> modes);

// Whether a camera can be used: the cameras' side started and a camera listed. Worked out once a
// run over the process's camera system.
bool camera_present();
bool camera_present_in(CameraSystem& system);

// The cameras: back-facing, then of unknown position, then front-facing, each group in the
// system's order. Empty when none can be listed.
std::vector<CameraId> list_cameras(CameraSystem& system);

struct OpenedCamera {
    std::unique_ptr<camera::OpenCamera> camera;
    bool front_facing = false;
};
std::optional<OpenedCamera> open_camera(CameraSystem& system, CameraId id);

}  // namespace zelk::save_code
