#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

Status setup::frame_clock(marks::MarksBlock& block) {
    auto frame = block.frame.write();
    frame->elapsed = frame->quarter = frame->sixteenth = 0;
    frame->rate = 1e-6f;
    frame->spin = 0.0f;
    return ok();
}

void pong(marks::MarksBlock&, float) {}

}  // namespace zelk::effects
