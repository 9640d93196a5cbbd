// The frame writer thread: frames from the channel into ffmpeg's standard input, or into numbered
// PNG files in a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "video/encoder/child_process.hpp"
#include "video/capture/frame_channel.hpp"

namespace zelk::video {

struct WriterJob {
    std::shared_ptr<FrameChannel> receiver;
    bool png = false;
    std::filesystem::path folder;  // PNG mode
    Child child;                   // ffmpeg mode: its input and error pipes
    std::uint32_t width = 0, height = 0;
};

// The frames handled, and whether the encoder stopped taking them or ended with a failure (its
// picture is then not whole).
struct WriterResult {
    std::uint32_t frames = 0;
    bool encoder_failed = false;
};
WriterResult run_video_writer(WriterJob job);

}  // namespace zelk::video
