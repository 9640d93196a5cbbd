/*
 * Splits the capture around the presenting: capture_frame_pixels copies the picture before it, and
 * send_frame_to_video passes the copy on afterwards.
 */
#include "shell/video_capture/video_capture.hpp"

#include <chrono>

#include "video/capture/capture.hpp"
#include "video/capture/capture_state.hpp"
#include "video/capture/render_clock.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {

CapturedFrame capture_frame_pixels(const std::optional<ScreenPicture>& screen) {
    CapturedFrame frame;
    // The drawn frame is asked for only while a render job runs, as the test stops at the first
    // part otherwise.
    if (!run_entry::render_job() || !video::take_drawn_frame()) return frame;
    frame.captured = true;
    if (screen) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> buffer = video::take_pool_buffer();
        // The assignment replaces whatever the spare buffer held and sets its length to the
        // picture's.
        buffer.assign(screen->pixels.begin(), screen->pixels.end());
        frame.copy = std::move(buffer);
        video::capture_times().copy.fetch_add(static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()));
    }
    return frame;
}

void send_frame_to_video(CapturedFrame frame, std::uint32_t width, std::uint32_t height) {
    if (!frame.captured) return;
    std::vector<std::vector<std::uint8_t>> frames;
    // A captured frame without a screen still reaches the capture step, with an empty list.
    if (frame.copy) frames.push_back(std::move(*frame.copy));
    video::capture_frame(width, height, std::move(frames));
}

}  // namespace zelk::shell
