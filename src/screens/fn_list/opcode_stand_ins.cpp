// STAND-IN: see opcode_stand_ins.hpp.
#include "screens/fn_list/opcode_stand_ins.hpp"

namespace zelk::screens {

Status stand_in_step(Owners&) {
    return ok();
}

}  // namespace zelk::screens
