// Simple message boxes through SDL, for the ends that cannot draw a dialog of their own.
#pragma once

#include <string>
#include <string_view>

namespace zelk::sdl {

inline constexpr std::string_view nul_inside = "(a text with a NUL inside)";

// Shows a box with no parent window, a warning or an information box. The texts are Windows-1252
// bytes, turned into UTF-8; a text that holds a NUL byte is replaced whole by
// "(a text with a NUL inside)". Gives whether SDL showed it.
bool show_message_box(bool warning, std::string_view title, std::string_view text);
// The same for texts that are UTF-8 already.
bool show_message_box_utf8(bool warning, std::string_view title, std::string_view text);

// Whether a box would be seen: SDL's video is not started, or its driver shows windows on a
// display (not the offscreen or the dummy one, beside which SDL's own box fails or faults).
bool message_box_seen();

// The texts the box would show, after conversion and the NUL rule.
std::string message_box_text(std::string_view windows_1252);

// SDL's last error text (invalid UTF-8 replaced).
std::string error_text();

}  // namespace zelk::sdl
