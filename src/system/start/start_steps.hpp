// The start-up steps' own rules, apart from the sequence that runs them: the random seed, the
// 8-bit command line and its tokens, the start-date text and the system version from uname.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::math {
// The seed of the random state from the start date; `current` is the state's first word.
std::uint32_t seed_from_date(const StartDate& date, std::uint32_t current);
}  // namespace zelk::math

namespace zelk::system {

struct Token {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t next = 0;  // after the byte that ended the token
};
// The next token of the NUL-ended 8-bit command line from a position; "a text without its NUL"
// when the end comes first.
Result<Token> split_command_line(std::string_view text, std::size_t start);

// The arguments joined, those with a blank or a tab quoted, one byte per character (the code
// point modulo 256), NUL-ended.
std::string eight_bit_command_line(const std::vector<std::string>& arguments);

// What the game's one-letter switches ask for.
struct LetterSwitches {
    std::size_t program_length = 0;
    bool audio_off = false;
    bool uninstall = false;
    bool show_version = false;
};
Result<LetterSwitches> read_letter_switches(std::string_view command_line);

// "Sunday 1st March 2026 00:00:00.00"; a weekday past 6, a day past 31 or a month past 12 is
// "a start date whose weekday, day or month is past the name tables".
Result<std::string> format_start_date(const StartDate& date);

// Copies bytes into the 80-byte start-date text at an offset; past its end reports and refuses.
Status write_log_buffer(std::span<char> buffer, std::size_t offset, std::string_view bytes);

// The version record from uname's system name and release ("6.8.0-40-generic" gives 6, 8, 0).
VersionRecord version_from_uname(std::string_view system_name, std::string_view release);

}  // namespace zelk::system
