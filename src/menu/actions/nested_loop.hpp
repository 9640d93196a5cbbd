// Running a whole menu loop on top of the screen that picked an action, and the refusal wait of
// the actions that pause before the screen goes on.
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// A loop context as the front end builds its own: the menu owner, the plain slot, the owners
// and the byte 255 (or the byte given).
LoopContext nested_context(const LoopContext& screen, std::uint8_t last = 255);

// Runs loop `id` (0..87) to its end: traces "{name}: runs", runs its screen and traces "{name}:
// has left the screen ({end})"; leaving a settings page saves the settings. The loop's `leave`
// function is never called: the screen that picked goes on. A failed screen's error is returned
// unchanged and untraced.
Status run_nested_loop(const LoopContext& screen, std::uint8_t id);

// Pumps the window and sleeps (at most 10 ms a turn) until the game clock has moved on by the
// milliseconds, a key is pending or the window's quit flag is set.
void refusal_wait(Owners& owners, std::uint32_t milliseconds);

}  // namespace zelk::menu
