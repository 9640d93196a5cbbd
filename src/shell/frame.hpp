// Putting the frame a game loop has drawn on the screen: the noted drawing, the present through
// the window's renderer (letterboxed into the output), the frame counters, the frame count that
// ends a headless run, and the pacing to the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "shell/loop_handles.hpp"

namespace zelk::shell {

// Shows one frame. False when the window was closed: nothing is presented or paced.
bool show_frame(LoopHandles& handles);

// Where a frame of fw x fh goes in an output of ow x oh: centred, proportions kept.
struct Letterbox {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool whole_multiple = false;  // drawn at a whole multiple of its size: nearest scaling
};
Letterbox letterbox_fit(std::uint64_t fw, std::uint64_t fh, std::uint64_t ow, std::uint64_t oh);

// The frame's counters: frames presented (the frame counter), frames shown, the largest frame
// interval and the intervals of 50,001 us and more.
struct FrameCounters {
    std::atomic<std::int32_t> frame_counter{0};
    std::atomic<std::uint64_t> frames_shown{0};
    std::atomic<std::uint64_t> largest_interval_us{0};
    std::atomic<std::uint64_t> slow_intervals{0};
};
FrameCounters& frame_counters();

// Records the display's refresh and the vsync state for the pacing, and logs
// "platform: the display refreshes ..." when they changed or were never logged.
void note_display_refresh(std::optional<double> refresh, bool vsync);

}  // namespace zelk::shell

namespace zelk::gfx {

// Steps the stored frame-limit option to the next (up) or previous choice of the display.
void frame_limit(bool up);

}  // namespace zelk::gfx
