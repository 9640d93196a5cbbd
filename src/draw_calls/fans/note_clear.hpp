// Noting a depth clear of a rectangle, and recording the noted drawing's target.
#pragma once

#include <cstdint>

#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls {

// Under the recorder's borrow: the target from the screen pair and the recorder's size; a
// changed target has the old drawing drawn first. False when the target picture is gone.
bool note_target(DrawRecorder& recorder);

namespace fans {
// Notes a clear of (x0, y0)-(x1, y1), each side raised to 0.
void note_clear(DrawRecorder& recorder, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
}  // namespace fans

}  // namespace zelk::draw_calls
