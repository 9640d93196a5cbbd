#include "effects/marks_stand_ins.hpp"

#include <bit>

#include "effects/particles/ribbons.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {

Status setup::frame_clock(marks::MarksBlock& block) {
    auto frame = block.frame.write();
    frame->elapsed = frame->quarter = frame->sixteenth = 0;
    frame->rate = 1e-6f;
    frame->spin = 0.0f;
    return ok();
}

void setup::tick_frame_clock(marks::MarksBlock& block, std::uint32_t race_time) {
    auto frame = block.frame.write();
    std::optional<std::uint32_t>& last = frame->ticked_at;
    std::uint32_t elapsed = 0;
    if (frame->running_copy == 1) {
        if (last && race_time >= *last && race_time - *last <= 1000) elapsed = race_time - *last;
        last = race_time;
    } else {
        last.reset();
    }
    frame->elapsed = elapsed;
    frame->spin = (x87::Value(std::bit_cast<float>(elapsed)) * x87::Value(0.1f)).f32();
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
