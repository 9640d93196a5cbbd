// The frame show's share of rendering a replay to a video: a shown frame that follows a drawn
// race frame is copied from the screen picture into a spare frame buffer and handed to the video
// module's capture step after it is presented.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::shell {

// The screen picture as the frame left it: 32-bit pixels (bgr0), rows without gaps.
struct ScreenPicture {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// What the show took of a frame, for the hand-over after presenting.
struct CapturedFrame {
    bool captured = false;                          // the frame goes into the video
    std::optional<std::vector<std::uint8_t>> copy;  // the screen picture's bytes
};

// Before presenting: while a render runs and a drawn race frame waits, copies the screen picture
// (none: no screen).
CapturedFrame capture_frame_pixels(const std::optional<ScreenPicture>& screen);
// After presenting, for a captured frame: the video module's capture step.
void send_frame_to_video(CapturedFrame frame, std::uint32_t width, std::uint32_t height);

}  // namespace zelk::shell
