// The settling of a window resize: a resize is taken 400 ms of game clock after the last resize
// event, and only in a window (never fullscreen); the new size becomes the race's size, its mode
// key the race key, and the screen-mode choices are made again.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/screen/screen.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

inline constexpr std::uint64_t resize_settle_ms = 400;

// The game-clock milliseconds of the last resize event, or none.
void note_resize(std::uint64_t now_ms);
std::optional<std::uint64_t> resize_stamp();
void drop_resize_stamp();

// The window the pump's SDL calls go to: the 3D backend's own window when it has one, else the
// screen record's.
SDL_Window* pump_window(const ScreenRecord& record);

// The pump's step after its event loop.
void settle_resize(LoopHandles& handles, std::uint64_t now_ms);

// Whether a window size is one the race can take: width 320..16,384 and height 240..16,384.
constexpr bool size_can_be_kept(std::int64_t width, std::int64_t height) {
    return width >= 320 && width <= 16'384 && height >= 240 && height <= 16'384;
}

}  // namespace zelk::shell
