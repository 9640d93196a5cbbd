// STAND-IN until the replay video's own encoder lands: the encoder process that takes the
// captured frames as NV12 pictures, behind the two calls the frame's capture step makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::video {

struct EncoderSettings {
    std::string out;  // the video's path
    std::uint32_t fps = 60;
    std::uint8_t encoder = 0;  // 0 automatic, 1 software
    std::uint8_t quality = 2;  // 0 low .. 3 best
};

class Encoder {
  public:
    virtual ~Encoder() = default;
    // One NV12 picture of the frame size given at the start.
    virtual Status write_frame(std::span<const std::uint8_t> nv12) = 0;
    // Ends the input and waits for the encoder.
    virtual void close() = 0;
};

struct EncoderStart {
    std::unique_ptr<Encoder> encoder;
    std::optional<std::string> sound_folder;  // where the sound goes instead of beside the video
};

using EncoderOpener = std::function<Result<EncoderStart>(const EncoderSettings&, std::uint32_t width,
                                                         std::uint32_t height, bool gpu)>;
// Replaces how the encoder is started (tests); none: the ffmpeg child.
void set_encoder_opener(EncoderOpener opener);

// Starts the encoder for frames of the size: by default an "ffmpeg" child run with an argument
// vector, reading raw NV12 pictures on its standard input.
Result<EncoderStart> open_ffmpeg(const EncoderSettings& settings, std::uint32_t width, std::uint32_t height,
                                 bool gpu);

// The NV12 picture of 32-bit pixels (blue, green, red, unused), cut to even width and height.
std::vector<std::uint8_t> nv12_of(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                  std::uint32_t height);
// Converts a captured frame and hands it to the encoder.
Status write_nv12_frame(Encoder& encoder, std::span<const std::uint8_t> pixels, std::uint32_t width,
                        std::uint32_t height);

}  // namespace zelk::video
