// Text conversion at the edge to SDL: the game's texts are Windows-1252 bytes that may hold NUL
// bytes; SDL takes UTF-8 C strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk::sdl {

// Each Windows-1252 byte as its UTF-8 sequence (the five unassigned bytes as the C1 controls
// of the same number).
std::string utf8_of_1252(std::string_view bytes);

// The length of the valid UTF-8 sequence at the start of the n bytes, or 0 when it is not valid.
// Allocates nothing (the crash report uses it).
std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t n);

// The bytes with each invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The text without its NUL bytes.
std::string drop_nul_bytes(std::string_view text);

}  // namespace zelk::sdl
