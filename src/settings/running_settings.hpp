// The running switches the options and the advanced page set that no other record holds: replays
// and progress saved automatically, the pointer the options name and the replay video's kept
// choices. Process-wide; the menus and the options write them, the race's end, the saves, the
// save-code page and the render dialog read them.
#pragma once

#include <atomic>
#include <cstdint>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/options/display.hpp"

namespace zelk::settings {

struct RunningSettings {
    std::atomic<bool> auto_save_replays{false};
    std::atomic<bool> auto_save_progress{false};
    // The options' pointer: 0 none named, 1 the mouse, 2 touch.
    std::atomic<std::uint8_t> pointer{0};
    // The replay video's choices the render dialog keeps, under their own lock.
    GuardedSlot<options::document::VideoChoices> video;
};
inline constexpr std::uint8_t pointer_mouse = 1, pointer_touch = 2;
RunningSettings& running_settings();

}  // namespace zelk::settings
