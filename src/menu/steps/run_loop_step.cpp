// STAND-IN: see run_loop_step.hpp.
#include "menu/steps/run_loop_step.hpp"

#include "menu/screen/screen_world.hpp"

namespace zelk::menu {

Result<bool> run_loop_step(const LoopStep& step, LoopContext& context) {
    if (step.kind == forget_last_key_kind) screen_world().forget_last_key(context.owners);
    return false;
}

}  // namespace zelk::menu
