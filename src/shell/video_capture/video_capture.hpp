// The frame's share of rendering a replay to a video, headless: the screen picture is copied
// before the frame is presented, then handed to the encoder's writer thread with the frame's
// share of the mixed sound, and the render progress file is kept up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::shell {

// The race frame step asks for the frame it draws to go into the video; the frame's hand-over
// clears the request.
void request_video_frame();
bool video_frame_requested();

// Where the replay stands, for the progress file: its current frame and the range rendered.
void set_replay_place(std::int64_t current, std::int64_t first, std::int64_t last);

// The screen picture as the frame left it: 32-bit pixels, rows without gaps.
struct ScreenPicture {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// What the read-back took of a frame, for the hand-over after presenting.
struct CapturedFrame {
    bool captured = false;                          // the frame goes into the video
    std::optional<std::vector<std::uint8_t>> copy;  // the screen picture's bytes
};

// Before presenting: only while headless with a frame asked for, copies the screen picture
// (none: no screen) into a buffer of the capture free list.
CapturedFrame capture_frame_pixels(const std::optional<ScreenPicture>& screen);
// After presenting, for a captured frame: starts the encoder and the sound file on the first
// frame, hands the copy to the writer thread, writes the frame's share of the sound and the
// progress file. Frames of the given size.
void send_frame_to_video(CapturedFrame frame, std::uint32_t width, std::uint32_t height);

struct VideoCounts {
    bool started = false;
    std::uint64_t frames_sent = 0;
    std::uint64_t sound_written = 0;  // sample frames in the sound file
    std::uint64_t sound_taken = 0;    // sample frames mixed and dropped
};
VideoCounts video_counts();

// The time spent, in microseconds.
struct VideoStats {
    std::uint64_t read_back_us = 0, copy_us = 0, hand_over_us = 0;
};
VideoStats video_stats();

// STAND-IN for the video's end: waits for the writer to take every frame, closes the encoder and
// the sound file and forgets the state, so that a next video starts afresh.
void end_video_capture();

}  // namespace zelk::shell
