// The screen-mode table the game reads as one array of 131 dwords (the known sizes, pixel kinds,
// kinds, further pair lists and the modes this machine offers), the owner's screen-mode block
// around it, and the rules of mode keys: a u32 whose low byte is a size code, bits 8-11 the pixel
// kind, 12-15 the window kind, 16-19 the kind, 20-23 the capability bits and the top byte a
// registered size number + 1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/table_ops.hpp"

namespace zelk::gfx {

inline constexpr std::size_t mode_table_dwords = 131;
inline constexpr std::size_t listed_count_dword = 66;
inline constexpr std::size_t first_listed_dword = 67;
inline constexpr std::uint32_t listed_room = 32;
inline constexpr std::size_t choice_records = ScreenModeTable::entries;
inline constexpr std::size_t choice_dwords = choice_records * 4 + 2;  // the records, then two further dwords

// Where the pair lists start and how many pairs each holds.
struct PairList {
    std::size_t start;
    std::size_t count;
};
inline constexpr PairList pixel_kind_pairs{4, 2};
inline constexpr PairList size_pairs{8, 8};
inline constexpr PairList kind_pairs{24, 3};

inline constexpr std::uint32_t covered_bits = 0xF0FFFF;  // the bits of a key a listed mode must hold
inline constexpr std::uint32_t default_mode_key = 0x321802;

using ModeTable = std::array<std::uint32_t, mode_table_dwords>;
// The table's values when the owner is built.
ModeTable initial_mode_table();

struct ChoiceRecord {
    std::uint32_t width = 0, height = 0, bits = 0, key = 0;
};

struct ScreenModes {
    session::BorrowFlag table_flag = 0;
    ModeTable table = initial_mode_table();

    ScreenModeTable choices;  // record r: words 4r to 4r + 3
    session::BorrowFlag further_flag = 0;
    std::array<std::uint32_t, 2> further{};
    std::uint32_t window_choice = 0;  // 0 or 1 selects dword 0 or 1; 2 or more: no valid choice
    std::uint32_t size_choice = 0;    // index of the chosen choice record
    std::uint32_t kind_choice = 0;    // 0 or 1 selects dword 2 or 3
    std::uint32_t need_word = 0;
    std::uint32_t have_word = 0;
    std::uint32_t choice_count = 0;
    std::uint8_t choices_ready = 0;
    std::uint8_t choices_written = 0;

    std::uint32_t screen_mode_code = 0;  // the key last given to the screen's opening
    std::uint32_t menu_key = 0;
    std::uint32_t race_key = 0;
    std::uint32_t mipmapping = 0;  // the mipmapping option: 1 gives the race's textures their levels

    // The surface words; the second is the have word.
    std::array<std::uint32_t, 2> surface_words{};
};

void set_choice_record(ScreenModes& modes, std::size_t record, const ChoiceRecord& value);

// The value of the first of the list's pairs whose code is the code.
std::optional<std::uint32_t> mode_table_pair(const ModeTable& table, std::uint32_t code, PairList list);

struct FrameSize {
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};
// The size pair of a size code: width in the low 16 bits, height in the high 16.
std::optional<FrameSize> table_size(const ModeTable& table, std::uint32_t size_code);

// A listed mode word covers a key when it holds every bit of key AND 0xF0FFFF.
constexpr bool covers(std::uint32_t listed_word, std::uint32_t key) {
    return (~listed_word & key & covered_bits) == 0;
}
// Whether one of the first listed-count modes covers the key; more listed than the table has
// room for stops the program (a game read past the table).
bool listed_covers(const ModeTable& table, std::uint32_t key);

// A pixel kind of 0x200 (16 bits) becomes 0x800 (32 bits).
constexpr std::uint32_t as_32_bits(std::uint32_t key) {
    return (key & 0xF00) == 0x200 ? (key & ~std::uint32_t{0xF00}) | 0x800 : key;
}
// The menu key of a race key: its pixel kind and window kind with 800 x 600, kind 0x20000 and
// both capability bits.
constexpr std::uint32_t menu_key_of(std::uint32_t race_key) {
    return (race_key & 0xFF00) | 0x320002;
}

// A dword of the table; past 130 the program stops ("a game read" refused: "a screen mode
// table's dword").
std::uint32_t mode_table_dword(const ModeTable& table, std::size_t number);
[[noreturn]] void screen_mode_table_read_failed();
// A dword of the choice records (then the two further dwords); past 257 refused with
// "a dword past the fields of its record".
Result<std::uint32_t> choice_dword(const ScreenModes& modes, std::size_t number);

}  // namespace zelk::gfx
