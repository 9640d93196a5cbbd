#include "effects/marks_stand_ins.hpp"

#include "effects/particles/ribbons.hpp"

namespace zelk::effects {

Status setup::frame_clock(marks::MarksBlock& block) {
    auto frame = block.frame.write();
    frame->elapsed = frame->quarter = frame->sixteenth = 0;
    frame->rate = 1e-6f;
    frame->spin = 0.0f;
    return ok();
}

Status run_effects_frame(Session& session, CarPassFrame& frame, const RingDraw& ring) {
    ZELK_TRY(cars_particles(session, frame));
    return run_ribbons(session, ring);
}

Result<bool> clip_quad(Session&, draw_calls::DrawRecorder&, std::uint32_t&) {
    return false;
}

void pong(marks::MarksBlock&, float) {}

Status emit_body_contact_particles(marks::MarksBlock&, std::int32_t, std::int32_t, WheelContact&, CarMarksC) {
    return ok();
}

}  // namespace zelk::effects
