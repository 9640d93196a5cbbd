#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

void pong(marks::MarksBlock&, float) {}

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
