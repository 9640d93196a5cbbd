// The pads the pump has opened: one entry per SDL gamepad, made when SDL reports the device and
// closed when it is unplugged. The input thread reads the list and the pads-changed flag.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/window/loop_handles.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"

namespace zelk::shell {

struct PadEntry {
    std::uint32_t instance_id = 0;
    bool has_joystick = false;
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* gamepad = nullptr;
};

struct PadList {
    PoisonLock lock;
    std::vector<PadEntry> entries;
};
PadList& pad_list();

// A device was plugged in (or was there at start): a gamepad SDL opens joins the list. Logs
// "platform: {name} appeared; a gamepad for the menus: {true|false}".
void open_pad(std::int32_t instance_id);
// Every entry of the device is closed and removed, the others keeping their order.
void close_pad(std::int32_t instance_id);

// The instance ids of the list, in order.
std::vector<std::uint32_t> listed_pads();

}  // namespace zelk::shell
