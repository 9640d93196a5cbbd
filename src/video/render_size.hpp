// The race screen of a replay rendered to video: the size the render asks for (`--size`) when it
// asks for one, else the race size the options chose.
#pragma once

#include <cstdint>

#include "draw_calls/frame_record/screen_modes.hpp"

namespace zelk::video {

// The mode word the race screen opens in: in a render with a size of its own, the race mode
// word's mode of that size (a size no mode lists is registered beside them); otherwise, or when
// no room is left for another size, the race mode word. The race mode word itself is left as
// the options chose it, so the options a render writes back keep the player's race size.
std::uint32_t race_screen_key(const gfx::ScreenModes& modes);

}  // namespace zelk::video
