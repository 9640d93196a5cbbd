// The rules every settings text of the game shares (var\tov.cfg, var\name.cfg, var\tov.zog,
// lang.cfg): finding a key as the first word of a line and reading a number; and reading the
// settings files of the game's variables whole through the scratch buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/open/scratch.hpp"
#include "zelk/base/error.hpp"

namespace zelk::settings {

// The file read over the start of the scratch buffer with a NUL after it, given as a copy of the
// whole 65,536-byte buffer (the text ends at its first NUL); none when the file cannot be opened
// or read. A file of 65,536 bytes or more leaves no room for the NUL: "past the end of a buffer".
Result<std::optional<std::string>> read_settings_file(files::scratch::ScratchArea& scratch,
                                                      std::string_view game_path);

// The position of the key's value (its first byte above the space, or the line end), or none.
// The key is lower case; the text's bytes are compared through the settings' fixed lower-case
// table, whatever language is loaded. Errors:
// "a settings text without its NUL", "the settings text ends with the key".
Result<std::optional<std::size_t>> find_key(std::string_view text, std::string_view key);

// A number: optional sign, then "$" or "0x" and hexadecimal digits, or decimal digits, built in
// 32 bits wrapping; no digits give 0.
std::int32_t read_number(std::string_view text, std::size_t at);

}  // namespace zelk::settings
