#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

void pong(marks::MarksBlock&, float) {}

Status run_contact_emitter(marks::MarksBlock&, ContactEmitter, WheelContact&, CarMarksC) {
    return ok();
}

}  // namespace zelk::effects
