#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

Status setup::frame_clock(marks::MarksBlock& block) {
    auto frame = block.frame.write();
    frame->elapsed = frame->quarter = frame->sixteenth = 0;
    frame->rate = 1e-6f;
    frame->spin = 0.0f;
    return ok();
}

Status run_effects_frame(Session& session, CarPassFrame& frame) {
    return cars_particles(session, frame);
}

void pong(marks::MarksBlock&, float) {}

Status emit_body_contact_particles(marks::MarksBlock&, std::int32_t, std::int32_t, WheelContact&, CarMarksC) {
    return ok();
}

}  // namespace zelk::effects
