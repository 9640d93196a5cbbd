// The leave question's two settling steps, around the question loop: the answer cleared before
// it, and after it the flags that say whether the screen is left.
#pragma once

#include "menu_state/menu_owner.hpp"

namespace zelk::menu::flow {

// `answer` := 0.
void clear_leave_code(MenuOwner& menu);
// With `ask_before_leaving` set: `answer`, `event_left` and `leave_screen` := 0; else with
// `answer` 1: `event_left` and `leave_screen` := 1. Then `ask_before_leaving` := 0.
void settle_leave_flags(MenuOwner& menu);

}  // namespace zelk::menu::flow
