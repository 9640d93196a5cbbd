// Reading the game's small text files through the 65,536-byte scratch buffer, and the value
// readers their parsers share. A file read through the scratch buffer overwrites only its first
// bytes; a settings text gets a 0 byte at the file's length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/open/scratch.hpp"
#include "zelk/base/error.hpp"

namespace zelk::settings {

inline constexpr std::size_t scratch_size = 65536;
inline constexpr std::size_t settings_text_capacity = 65535;

struct ScratchLoad {
    bool opened = false;  // opened and read
    std::uint32_t count = 0;
};

// Reads at most `capacity` bytes of the file over the start of the scratch buffer (a capacity
// above 65,536 is refused as past the end of a buffer, naming "a file's buffer").
Result<ScratchLoad> load_into_scratch(std::string_view path, files::scratch::ScratchArea& scratch, std::size_t capacity);

// The whole scratch buffer after the file (at most `capacity` bytes of it), with a 0 byte at the
// file's length; none when the file was not opened or not read. A file that fills all 65,536
// bytes leaves no room for the 0 and is refused as past the end of a buffer ("the settings
// text's end").
Result<std::optional<std::vector<std::uint8_t>>> read_settings_text(
    std::string_view path, files::scratch::ScratchArea& scratch, std::size_t capacity = settings_text_capacity);

struct Value {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t next = 0;  // the position after the value and its end byte
};

// The next blank-separated value (quoted values keep their blanks). "a text without its NUL"
// when the text ends before or inside one.
Result<Value> next_value(std::span<const std::uint8_t> text, std::size_t position);

// The value at the position as a copy: quoted up to a quote, else up to a tab; either ends at
// 0, LF or CR too. "a settings text without its NUL" when the text ends first.
Result<std::string> field_value(std::span<const std::uint8_t> text, std::size_t position);

}  // namespace zelk::settings
