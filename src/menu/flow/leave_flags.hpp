// The leave question's two settling steps, around the question loop: the answer cleared before
// it, and after it the flags that say whether the screen is left. The stores' names as the event
// flows know them: `leave_code` is the pages store's `answer`, `backed_out` the captions store's
// `ask_before_leaving`, `leave_confirmed` the loop store's `event_left` and `went_back` its
// `leave_screen`.
#pragma once

#include <cstdint>

#include "menu_state/menu_owner.hpp"

namespace zelk::menu::flow {

// With the flow, pages, captions, loop and draw-work stores free: `answer` := 0.
void clear_leave_code(MenuOwner& menu);
// With `ask_before_leaving` set: `answer`, `event_left` and `leave_screen` := 0 (0). Else with
// `answer` 1: `event_left` and `leave_screen` := 1 (1). Else `answer` := 0 (0). In every case
// `ask_before_leaving` := 0; the value in brackets is the answer.
std::uint8_t settle_leave_flags(MenuOwner& menu);

}  // namespace zelk::menu::flow
