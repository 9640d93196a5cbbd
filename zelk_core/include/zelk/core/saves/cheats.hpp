// The cheat codes and the time codes. A typed code found in the game's cheat list sets one bit of
// the cheat word; every recorded time carries a time code, a 64-bit block of the time, the car,
// the course and the record's place sealed with DES, in which a time driven with certain cheats
// is marked so that it cannot pass for a clean one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/time_code_key.hpp"

namespace zelk::cheats {

inline constexpr std::size_t cheat_list_size = 300;
inline constexpr std::size_t cheat_list_entries = 64;

// The menus' character table both sides of a comparison are taken through.
using CharTable = std::array<std::uint8_t, 256>;

// The menus' case folding: capitals (A to Z, and the accented capitals of Windows-1252 but the
// multiplication sign) read as their small letters; every other byte as itself.
const CharTable& case_folding_table();

// Letters turned by 13 places within A to Z and within a to z; the cheat list keeps its codes so,
// and a typed name is turned the same way before it is looked up.
std::string turned_13(std::string_view text);

// The game's own cheat list: the codes turned by 13, each with its bit, ended by an empty code,
// in the list's 300 bytes.
const std::array<std::uint8_t, cheat_list_size>& game_cheat_list();

// The bit number of the code that the typed text matches, or none. The list holds NUL-ended codes,
// each followed by its bit byte, and ends with an empty code.
Result<std::optional<std::uint8_t>> find_cheat(std::span<const std::uint8_t> list, std::string_view typed,
                                               const CharTable& table);

// The value a menu loop's enter step runs the loop with: 5 while cheat bit 1 is on, else 1 when
// the event's mode byte is not 1, else 0.
std::uint32_t loop_mode_value(std::uint32_t cheat_bits, std::uint8_t mode_byte);

inline constexpr std::uint32_t longest_time = 35'999'999;

// The time word of a time code: the time (at most 35,999,999 ms) when clean; negated with cheat
// bit 13, 14 or 16; negated with bit 30 cleared for bit 18 or a physics patch word that is set.
std::uint32_t time_word(std::uint32_t time_ms, std::uint32_t cheat_bits, std::uint32_t patch_word);

struct TimeCodeFields {
    std::uint32_t time_word = 0;
    std::uint8_t car = 0;
    std::uint8_t course = 0;
    std::uint8_t place = 0;
};

// The block before sealing: the time word in bits 0-31, then car, course, place and check byte.
std::uint64_t time_block(const TimeCodeFields& fields);

// One DES block (FIPS 46-3) under the key, both taken as big-endian 64-bit values.
std::uint64_t des_seal(std::uint64_t block, std::uint64_t key);

// The key time codes are sealed with unless the player sets its low word (the replay owner's).
using race::default_time_code_key;

std::uint64_t time_code(const TimeCodeFields& fields, std::uint64_t key);

}  // namespace zelk::cheats
