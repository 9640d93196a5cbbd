// The render mode's words: the frames drawn since the render's play-back began, the flag that a
// drawn race frame waits to be shown, and the game clock that follows the frame count.
#pragma once

#include <cstdint>
#include <optional>

namespace zelk::video {

// The replay's play run sets the count to 1 when the render's play-back begins.
void start_frame_count();
std::uint64_t frames_drawn();
// The race frame step, for every race frame it draws: while rendering with the count started,
// adds one and raises the drawn-frame flag.
void note_drawn_frame();
// The frame step's show takes the flag: true once after each drawn race frame.
bool take_drawn_frame();
// Back to the state before a render (tests).
void reset_render_clock();

// (frames x 1000 - 1000) / fps + 0x1000000 ms, in 64 bits and cut to 32; none without a render
// or before the count starts. The host hook of the game clock.
std::optional<std::uint32_t> frame_clock();
std::optional<std::uint32_t> frame_clock_at(std::uint64_t frames, std::uint32_t fps);

}  // namespace zelk::video
