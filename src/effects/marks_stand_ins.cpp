/*
 * Defines pong with an empty body, so calling it changes nothing.
 */
#include "effects/marks_stand_ins.hpp"

namespace zelk::effects {

void pong(marks::MarksBlock&, float) {}

}  // namespace zelk::effects
