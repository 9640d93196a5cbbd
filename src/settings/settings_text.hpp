// STAND-IN until the settings reader serves these callers: the least of the settings-text
// readers that the installation record and the language list need, under the names the settings
// reader gives them: reading a settings file whole, finding a key, reading a value and a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::settings {

inline constexpr std::size_t settings_room = 65536;

// The file whole (at most 65,535 bytes) with a NUL after it, or none when it cannot be opened
// or read; a file of 65,536 bytes or more is "past the end of a buffer".
Result<std::optional<std::string>> read_settings_file(std::string_view game_path);

// The position of the key's value (its first byte above the space, or the line end), or none.
// The key is lower case; the text's bytes are compared through the settings' fixed lower-case
// table, whatever language is loaded. Errors:
// "a settings text without its NUL", "the settings text ends with the key".
Result<std::optional<std::size_t>> find_key(std::string_view text, std::string_view key);

// The value at a position: up to the closing quote when it begins with one, else up to the
// first NUL, CR, LF or TAB; "a settings text without its NUL" when the text ends first.
Result<std::string> read_value(std::string_view text, std::size_t at);

// A number: optional sign, then "$" or "0x" and hexadecimal digits, or decimal digits, built in
// 32 bits wrapping; no digits give 0.
std::int32_t read_number(std::string_view text, std::size_t at);

}  // namespace zelk::settings
