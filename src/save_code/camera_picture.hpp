// A camera frame made the scanning page's picture: red, green, blue, 255 for every pixel, turned
// as the frame's rotation says, its grey image for the QR reader, and the picture scaled into the
// page's box.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::save_code {

struct CameraPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows from the top without gaps
};

// A frame wider or taller than this is not converted.
inline constexpr std::int64_t largest_frame_side = 4'096;

// The frame's picture, or none when it cannot be converted (no pixels, a side below 1 or past
// the largest, too few bytes for its rows, a form neither the page nor the camera layer
// converts).
std::optional<CameraPicture> convert_camera_frame(const camera::CameraFrame& frame);

// Quarter turns clockwise of a rotation in degrees: rounded to the nearest, halves away from
// zero, 0 for NaN, a number too large 3 and too small 0, taken modulo 4.
std::uint32_t rotation_quarters(float rotation);
CameraPicture turn_picture(const CameraPicture& picture, std::uint32_t quarters);

// One byte a pixel: (77 red + 150 green + 29 blue) / 256.
std::vector<std::uint8_t> grey_image(const CameraPicture& picture);

// The picture at width x height, each pixel the mean of at most 3 x 3 samples of its source
// area, as 0x00RRGGBB; mirrored left to right when asked.
std::vector<std::uint32_t> scaled_picture(const CameraPicture& picture, std::uint32_t width,
                                          std::uint32_t height, bool mirrored);

}  // namespace zelk::save_code
