// The capture of a replay render: every shown frame that follows a drawn race frame goes to the
// writer thread, the mixed sound of the frame's time goes into a WAV file beside the video, and
// the progress file keeps up.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "video/capture/frame_channel.hpp"

namespace zelk::video {

// The capture step of the frame show: starts the capture on the first frame of a render, hands
// each frame on, captures the sound and writes the progress file.
void capture_frame(std::uint32_t width, std::uint32_t height, std::vector<FrameBuffer> frames);
// Hands one frame (bgr0, or NV12 already) to the writer, as NV12 when the sink takes NV12.
void write_nv12_frame(FrameBuffer frame);

// A render that names its size (the size of its race's frames) has its encoders found while the
// program starts and loads, for the capture's start to take; nothing without a render or a size.
void find_encoders_early();

// The audio queue's sync mark and a wait of at most 250 ms for it to drain, installed by the run
// entry over the owners' audio (none: no wait).
void set_sound_sync(std::function<void()> sync);

// Whether the frames come from the SDL GPU device (then the sink takes NV12), installed by the
// run entry over the running renderer (none: never).
void set_nv12_frames_test(bool (*test)());

// The clock that spaces the progress file's writes (tests put a clock of their own in its place;
// none: the steady clock).
void set_progress_clock(std::function<std::chrono::steady_clock::time_point()> clock);

// Where the render's frame-range play stands (its current chunk, the range's first chunk and its
// end), for the progress file; the viewer's play run sets it every turn.
void set_play_place(std::int64_t current, std::int64_t first, std::int64_t stop);

}  // namespace zelk::video
