#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

void pong(marks::MarksBlock&, float) {}

Status run_contact_emitter(marks::MarksBlock&, ContactEmitter, WheelContact&, CarMarksC) {
    return ok();
}

Status draw_lens_flare(Session&) {
    return ok();
}

Status draw_mark_slots(Session&) {
    return ok();
}

Status run_particles(Session&) {
    return ok();
}

}  // namespace zelk::effects
