// Putting the frame a game loop has drawn on the screen: the noted drawing, the 2D check, the
// video read-back, the present through the window's renderer (letterboxed into the output over
// the washed background), the frame counters, the video's frame and sound, the frame dump that
// ends a headless run, the presence text, the statistics and the pacing to the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "shell/frame/frame_stats.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

// Shows one frame. False when the window was closed: nothing is presented or paced.
bool show_frame(LoopHandles& handles);

// Where a frame of fw x fh goes in an output of ow x oh: centred, proportions kept.
struct Letterbox {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool whole_multiple = false;  // drawn at a whole multiple of its size: nearest scaling
};
Letterbox letterbox_fit(std::uint64_t fw, std::uint64_t fh, std::uint64_t ow, std::uint64_t oh);

// The hardware render scale a frame publishes, in percent: with the window at the race mode's
// size (state 1), the letterboxed width over the frame width (a width of 0 counting as 1) times
// the render_scale option, at most 400; otherwise 0.
std::uint32_t render_scale_of(std::uint8_t state, std::uint64_t dest_width, std::uint64_t frame_width,
                              std::uint32_t option_percent);

}  // namespace zelk::shell

namespace zelk::gfx {

// Steps the stored frame-limit option to the next (up) or previous choice of the display.
void frame_limit(bool up);

}  // namespace zelk::gfx
