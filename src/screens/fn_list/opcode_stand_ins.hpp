// STAND-IN until the drawing steps of the function lists land, opcode by opcode: every opcode
// but the two `do_nothing` ones runs this step, which draws nothing and answers Ok. Each step
// that lands takes its opcode's place in the table of opcode_steps.cpp.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status stand_in_step(Owners& owners);

}  // namespace zelk::screens
