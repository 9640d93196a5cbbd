// STAND-IN until the effects frame and the windscreen game land: the least of each step the marks
// set-up calls, under its final name. The effects clock is armed with zero times; the windscreen
// game is left as it is.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

namespace setup {
// STAND-IN until "Each race view runs its effects frame" lands: the clock armed with zero times
// (no elapsed milliseconds, the first frame's rate of 1e-6, no spin).
Status frame_clock(marks::MarksBlock& block);
}  // namespace setup

// STAND-IN until "Cars' shadows and the windscreen" lands: the windscreen game's reset.
void pong(marks::MarksBlock& block, float screen_inset);

}  // namespace zelk::effects
