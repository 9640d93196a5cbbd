// The system clipboard's text through SDL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::sdl {

// False when the text holds a NUL byte (it cannot be a C string) or SDL reports a failure.
bool set_clipboard_text(std::string_view text);
// The clipboard's bytes as SDL gives them (not checked as UTF-8); none when SDL gives no text.
std::optional<std::string> clipboard_text();

}  // namespace zelk::sdl
