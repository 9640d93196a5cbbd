// The wheel side of a car's emitters: the four wheel contacts laid out from the car's dimensions
// and turned into the world by its matrix, each contact's surface for the frame chosen, and every
// contact, then the fifth record, handed to the body-contact emitters.
#pragma once

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"

namespace zelk::effects {

// Car n's wheel emitters (the car pass has set g_marksCar and the car's tag). A zero matrix car
// fails with "a car record without its block"; the first refusal of a callee ends the call, the
// contacts already handed over keeping their changes.
Status emit_car_particles(Session& session, CarMarks car);

}  // namespace zelk::effects
