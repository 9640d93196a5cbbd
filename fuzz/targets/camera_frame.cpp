// Any bytes as a camera's frame made the scanning page's picture: a form byte, the width, height
// and pitch as 16-bit little-endian words (the pitch signed), then the frame's bytes, which end
// where a closed page begins. Every form the page converts itself and every one it hands to SDL
// is either converted within the frame or dropped; the picture always has its 4 x width x height
// bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "../support/guarded_bytes.hpp"
#include "save_code/camera_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zelk::camera::PixelFormat;
    const std::span<const std::uint8_t> bytes(data, size);
    if (bytes.size() < 7) return 0;
    const auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    const zelk::fuzz::GuardedBytes pixels(bytes.subspan(7));
    zelk::camera::CameraFrame frame;
    frame.format = static_cast<PixelFormat>(bytes[0] % (static_cast<std::uint8_t>(PixelFormat::mjpg) + 1));
    frame.width = word(1);
    frame.height = word(3);
    frame.pitch = static_cast<std::int16_t>(word(5));
    frame.pixels = pixels.bytes();
    if (const auto picture = zelk::save_code::convert_camera_frame(frame)) {
        if (picture->rgba.size() != std::size_t{picture->width} * picture->height * 4) std::abort();
    }
    return 0;
}
