// Opening, re-opening and trying screen modes: the layer between the game and the screen's
// opening, which logs a failure and leaves the old screen in place.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// Opens the key with the window sized to the frame; a failure is logged
// "platform: screen mode {key:#x}: {text}".
bool open_screen_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window);
// Opens the menu key of the current race key in a window of the race key's size.
void reopen_screen(GfxOwner& owner, shell::WindowRecord& window);
// Re-opens the race key keeping the textures ("platform: the race's frame at {key:#x}: {text}").
void reopen_race_frame(GfxOwner& owner, shell::WindowRecord& window);
// Opens a key only when a listed mode covers it; ok(false) when it is not opened.
Result<bool> try_screen_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window);
// Makes the key the race key and tries its menu key, which becomes the menu key when opened.
Result<bool> try_listed_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window);

}  // namespace zelk::gfx
