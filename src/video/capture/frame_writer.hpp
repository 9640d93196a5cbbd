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

// The number of frames handled.
std::uint32_t run_video_writer(WriterJob job);

}  // namespace zelk::video
