// The arcade level choice's step: the box over a level that is not open yet (opcode 66).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// The box with text 510 while the highlighted level is locked (none under the all-levels cheat);
// a highlighted value past the eight levels' locks refuses "a stage's lock past the table".
Status draw_locked_level_box(Owners& owners);  // 66

}  // namespace zelk::screens
