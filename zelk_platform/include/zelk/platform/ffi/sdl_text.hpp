// Text checks at the edge to SDL: SDL takes valid UTF-8 C strings (the game's Windows-1252 texts
// are converted by strings::from_windows_1252 first).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk::sdl {

// The length of the valid UTF-8 sequence at the start of the n bytes, or 0 when it is not valid.
// Allocates nothing (the crash report uses it).
std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t n);

// The bytes with each invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The text without its NUL bytes.
std::string drop_nul_bytes(std::string_view text);

}  // namespace zelk::sdl
