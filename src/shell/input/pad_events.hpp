// The pump's share of pad events: devices opened and closed, gamepad buttons, the left stick and
// plain joysticks to the menus, the right stick's vertical value, and the repeat of held keys.
#pragma once

#include <cstdint>

#include "shell/window/loop_handles.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::shell {

// True while a race runs and does not let the pads drive the menus.
bool race_holds_pads(const LoopHandles& handles);

// The game clock's reading (the handles' clock, else the process's own).
std::uint64_t pad_clock(const LoopHandles& handles);

// Takes a pad event; any other event is left alone.
void take_pad_event(LoopHandles& handles, const sdl::Event& event);

// Once a pump call, after its events.
void repeat_pad_keys(LoopHandles& handles);

}  // namespace zelk::shell
