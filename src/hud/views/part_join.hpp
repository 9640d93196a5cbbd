// STAND-IN until the draw calls' part joins land (draw_calls::fans::join_part and
// rebase_part_states): a part's noted drawing appended to the main recorder's, its vertices
// renumbered after the main drawing's, and the render states the part set carried over.
#pragma once

#include "draw_calls/states/records.hpp"

namespace zelk::race {

void join_part(draw_calls::DrawRecorder& main, draw_calls::DrawRecorder& part);

}  // namespace zelk::race
