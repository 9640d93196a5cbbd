// The cameras the game may read pictures from, behind a layer of its own: the cameras there are
// with their positions, names and formats, a camera opened with a format, its permission and its
// frames. On Linux the cameras are the V4L2 capture devices; tests put a camera system of their
// own in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelk::camera {

using CameraId = std::uint32_t;  // never 0

enum class CameraPosition : std::uint8_t { unknown, front_facing, back_facing };

// The pixel forms a camera gives, by their bytes in memory (a 32-bit form names its channels
// from the highest byte of a little-endian word down, so XRGB8888 is B G R X in memory).
enum class PixelFormat : std::uint8_t {
    unknown,
    xrgb8888, rgbx8888, argb8888, rgba8888, xbgr8888, bgrx8888, abgr8888, bgra8888,
    rgb24, bgr24,
    nv21, nv12, yv12, yuy2, yvyu, iyuv, uyvy,
    rgb565,
    mjpg,
};

struct CameraMode {
    PixelFormat format = PixelFormat::unknown;
    std::uint32_t colorspace = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t framerate_numerator = 0;    // frames a second: numerator / denominator
    std::int32_t framerate_denominator = 0;
    friend bool operator==(const CameraMode&, const CameraMode&) = default;
};

// One frame as the camera lends it until it is given back: its size, row pitch and form, the
// bytes it has (at most `pixels.size()`), and the rotation its picture carries in degrees.
struct CameraFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
    PixelFormat format = PixelFormat::unknown;
    std::span<const std::uint8_t> pixels;  // empty: no pixel data
    float rotation = 0;
    std::uint32_t token = 0;  // the camera's own mark of the frame
};

// The camera's permission: -1 refused, 0 not answered yet, 1 allowed.
using CameraPermission = std::int32_t;

// An open camera; closed when it is destroyed.
class OpenCamera {
public:
    virtual ~OpenCamera() = default;
    virtual CameraPermission permission() = 0;
    // The next frame when one is ready; it stays valid until it is released.
    virtual std::optional<CameraFrame> acquire_frame() = 0;
    virtual void release_frame(const CameraFrame& frame) = 0;
};

class CameraSystem {
public:
    virtual ~CameraSystem() = default;
    // Starts the cameras' side; false when it cannot be used.
    virtual bool start() = 0;
    // The cameras there are, or none when they cannot be listed.
    virtual std::optional<std::vector<CameraId>> cameras() = 0;
    virtual CameraPosition position(CameraId id) = 0;
    // The formats a camera offers (an entry may be empty), or none when they cannot be read.
    virtual std::optional<std::vector<std::optional<CameraMode>>> formats(CameraId id) = 0;
    // Opens the camera with the mode, or with a format of its own choice without one; none on
    // failure.
    virtual std::unique_ptr<OpenCamera> open(CameraId id, const CameraMode* mode) = 0;
    // The camera's name as its bytes, none when it has none.
    virtual std::optional<std::string> name(CameraId id) = 0;
};

// The process's camera system: the V4L2 one unless a test set another (which must outlive its
// use; nullptr puts the V4L2 one back).
CameraSystem& camera_system();
void set_camera_system(CameraSystem* system);

// The system's V4L2 capture devices.
std::unique_ptr<CameraSystem> make_v4l2_cameras();

// The bytes a frame of the form holds: pitch x height for the packed forms, with a plane of
// ceil(height / 2) rows of the pitch for NV12 and NV21 and two planes of ceil(height / 2) rows of
// ceil(pitch / 2) for IYUV and YV12; none when that overflows or a side is negative.
std::optional<std::size_t> frame_data_length(PixelFormat format, std::int64_t pitch, std::int64_t height);

// A frame of a form the scanning page does not convert itself made red, green, blue, alpha bytes
// (4 x width a row), or none when it cannot be converted (MJPG, an unknown form, too few bytes, a
// pitch shorter than a row of the form, or an odd one for NV12 and NV21).
std::optional<std::vector<std::uint8_t>> convert_frame_to_rgba(const CameraFrame& frame);

}  // namespace zelk::camera
