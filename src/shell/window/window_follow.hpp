// The window event pump: one call a turn of every game loop restores a window asked back, has
// the players' controllers bound again when they changed, empties SDL's event queue into the
// game's records (hot keys, the developer window's input, key states, the last key, typed text,
// focus, the quit switch, resizes), settles a resize and switches SDL's text input on or off as
// text fields ask for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

void follow_window(LoopHandles& handles);

// The game's key code of an SDL scancode (SDL3 numbering), 0 for a key the game has none for.
std::uint8_t key_code_of(std::int32_t scancode);

// The Windows-1252 bytes of a UTF-8 text as typed text keeps them: U+0020..U+007E and
// U+00A0..U+00FF as they are, the 27 characters at 0x80..0x9F to their bytes, others dropped.
std::string typed_bytes_of(std::string_view utf8);

// Process-wide switches the pump reads and flips.
std::atomic<std::uint8_t>& copy_running();
std::atomic<std::uint8_t>& closed_during_copy();
std::atomic<std::uint8_t>& restore_request();

// What a close starts (the window-closed watch); tests put their own in.
void set_close_watch(void (*watch)());

// Where input methods place typed text in a window of that size: x = w / 8, y = p * h / 600
// with p the text field's place (clamped to 0..600, 300 without one), width 3 * w / 4, height
// max(h / 20, 1).
std::array<std::int32_t, 4> text_input_area(std::int32_t width, std::int32_t height,
                                            std::optional<std::int32_t> field_y);

// Sets the quit switch (the window record's `closed`, and the system's quit flag when given).
void set_quit(LoopHandles& handles);
// Applies the window mode byte to the open screen's window at once (nothing before the screen).
void apply_window_mode();

}  // namespace zelk::shell
