// The state of a running capture, the spare frame buffers and the time counters that the
// capture fills and the finishing of the video takes over.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "video/capture/frame_channel.hpp"
#include "video/encoder/open_ffmpeg.hpp"

namespace zelk::video {

struct SoundFile {
    int descriptor = -1;
    std::filesystem::path path;
};

struct CaptureState {
    VideoSink sink;
    std::shared_ptr<FrameChannel> sender;
    std::thread writer;
    std::shared_ptr<std::atomic<std::uint32_t>> written;  // the writer's frames
    std::shared_ptr<std::atomic<bool>> encoder_failed;    // and whether its encoder failed
    std::optional<SoundFile> sound_file;
    std::uint64_t sound_samples = 0;
    std::uint64_t frames = 0;
    std::uint32_t width = 0, height = 0;
    bool nv12 = false;
    std::chrono::steady_clock::time_point started{};
};

// Takes the whole capture out, leaving none.
std::optional<CaptureState> take_capture();
// As take_capture, and the frames shown later are not captured (no capture starts again) until
// reopen_capture.
std::optional<CaptureState> end_capture();
void reopen_capture();
bool capture_running();

// A spare buffer (or a new empty one); the pool keeps at most eight given back.
FrameBuffer take_pool_buffer();
void give_pool_buffer(FrameBuffer buffer);
inline constexpr std::size_t pool_most = 8;
std::size_t pool_size();

// Microseconds spent, for the timing report.
struct CaptureTimes {
    std::atomic<std::uint64_t> read_back{0}, copy{0}, hand_off{0}, sound{0};
};
CaptureTimes& capture_times();

}  // namespace zelk::video
