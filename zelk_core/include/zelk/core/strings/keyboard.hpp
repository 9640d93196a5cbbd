// Keyboard files (".kim", 1,024 bytes, "KEYB"): groups of five tables at byte 48 + 20 g, each
// offset counting from byte 48, and the players' keyboard layout they are stored into.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::language {

inline constexpr std::size_t keyboard_file_size = 1024;
inline constexpr std::size_t keyboard_groups_at = 48;
using KeyboardImage = std::array<std::uint8_t, keyboard_file_size>;

struct KeyboardTable {
    // Present: the offset is set but only its presence is kept (the extra group); Outside: the
    // table would start at or past the file's end.
    enum class Kind : std::uint8_t { Absent, Bytes, Present, Outside };
    Kind kind = Kind::Absent;
    std::vector<std::uint8_t> bytes;  // from the table's start to the end of the file
    friend bool operator==(const KeyboardTable&, const KeyboardTable&) = default;
};
using KeyboardGroup = std::array<KeyboardTable, 5>;

struct KeyboardTables {
    KeyboardImage image{};
    bool flag = false;  // byte 10 is 2
    KeyboardGroup group0, group1;
    bool has_extra = false;  // byte 11 above 1
    KeyboardGroup extra;
    std::uint8_t extra_number = 0;  // byte 11
};

// The characters of a US keyboard by key code, without and with shift (0: no character): the
// default tables a language without a keyboard file types through.
std::array<std::uint8_t, 128> us_plain_keys();
std::array<std::uint8_t, 128> us_shift_keys();

// The keyboard layout kept with the players' settings.
struct KeyboardLayout {
    std::uint32_t state = 1;  // 1 the defaults, 2 groups 0 and 1, 3 with the extra group
    KeyboardGroup defaults;
    KeyboardImage image{};
    bool flag = false;
    std::array<KeyboardTable, 10> tables;
    KeyboardGroup extra;
    std::uint8_t extra_number = 0;
    std::uint8_t store_flag = 0;
    std::array<std::uint8_t, 128> default_first = us_plain_keys();
    std::array<std::uint8_t, 128> default_second = us_shift_keys();
    std::array<std::uint8_t, 256> default_third{};
};

// The signed offset of table `table` (0..4) of group `group`, counted from byte 48; the group's
// five offsets must lie within the image (group 47 at most).
std::int32_t keyboard_table_offset(const KeyboardImage& image, std::size_t group, std::size_t table);

// The tables of a keyboard file image. A keyboard of kind 0x0C gets the made-text ids 0x1034,
// 0x1035 and 0x1036 in entries 26, 27 and 41 of its group's fifth table.
Result<KeyboardTables> parse_keyboard(const KeyboardImage& image);
void store_keyboard(KeyboardLayout& layout, const KeyboardTables& tables);
// Back to the defaults: state 1, the default tables, the store's flag cleared.
void reset_keyboard(KeyboardLayout& layout);

}  // namespace zelk::language
