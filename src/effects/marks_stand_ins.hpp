// STAND-IN until the windscreen game lands: the least of the step the marks call, under its final
// name. The windscreen game is left as it is.
#pragma once

#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// STAND-IN until "Cars' shadows and the windscreen" lands: the windscreen game's reset.
void pong(marks::MarksBlock& block, float screen_inset);

}  // namespace zelk::effects
