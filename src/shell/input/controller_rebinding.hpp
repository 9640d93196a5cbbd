// The players' controller rebinding that the window pump runs when the input thread saw the
// controllers change. The players store lies above the shell, so the start-up sets it here.
#pragma once

namespace zelk::shell {

using RebindControllers = void (*)();
// Sets the rebinding (nullptr: none).
void set_controller_rebinding(RebindControllers rebind);
// Runs the rebinding that is set, if any.
void rebind_controllers();

}  // namespace zelk::shell
