// The game's code page (Windows-1252) at the edges: conversion to and from UTF-8, and the
// process-wide lower-case table that language loading may change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::strings {

// UTF-8 of Windows-1252 bytes (0x80..0x9F through the WHATWG table; its five holes map to the
// control code points of the same value).
std::string from_windows_1252(std::string_view bytes);
// Windows-1252 bytes of a UTF-8 text; a character outside the code page (or a malformed
// sequence) becomes "?".
std::string to_windows_1252(std::string_view utf8);

// The lower-case table: A-Z and 0xC0-0xDE (not 0xD7) to their lower forms, others to themselves.
std::uint8_t lower_byte(std::uint8_t byte);
// Changes one entry (the language's case table does this at loading).
void set_lower_byte(std::uint8_t byte, std::uint8_t lower);
// Puts the table back to its first state.
void reset_lower_table();

// The lower-case form of a UTF-8 text under Unicode's full case mapping, or none when the text
// is not valid UTF-8.
std::optional<std::string> unicode_lower(std::string_view utf8);

}  // namespace zelk::strings
