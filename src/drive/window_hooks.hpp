// The race's window hooks over a game loop's handles: each frame step pumps the window's events
// through `shell::follow_window`, takes the closing path once the window record's quit switch is
// set, shows its frame through `shell::show_frame` and writes a picture series' pictures as
// screenshots under their names. The closing path is the caller's (the
// system's `leave_on_close`), handed in so that the race code includes nothing above it.
#pragma once

#include <functional>

#include "drive/race_records.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::drive {

void use_window(RaceHooks& hooks, shell::LoopHandles handles, std::function<void()> leave_on_close);

}  // namespace zelk::drive
