// The stage best times list with seal codes: up to ten lines of a stage's best times, each with
// its time and gap to the leader, or, with the seal switch on, its seal code (the entry's two seal
// words in hexadecimal), which drawing also hands to the replay cell; the record holder's line
// under them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::screens {

inline constexpr std::string_view empty_seal_code = "an empty seal code";

// Each word's bytes from the lowest, two uppercase hexadecimal digits each, a dash between a
// word's second and third bytes and between the words: 1 and 256 give "0100-0000-0001-0000".
std::string seal_code_text(std::uint32_t first, std::uint32_t second);

// The entries of block n in use: the first of entries 1..9 whose slot is empty, else 10 (an entry
// past the last block reads as empty).
Result<std::uint32_t> count_stage_entries(saves::TypedTable& table, std::uint32_t n);

// The record holder's line under the list.
struct HolderLine {
    std::string speed, name;
    std::uint32_t nationality = 0, car = 0;
};

// Where seal mode writes: the replay cell's seal words and the seal text buffer.
struct SealTarget {
    std::array<std::uint32_t, 2>& replay_seal;
    PlainBuffer<20>& seal_text;
};

// The lines from y 240, 25 apart: the name; the seal code (seal mode) or the time at x 630 (the
// first line's kept as the leader time; the others with text 1401 and the gap at x 750); the
// place; the flag and badge. Then the holder's line at y 497.
Status draw_stage_best_times_with_seals(DrawContext& context, menu::MenuOwner& menus, bool seal_mode, bool hours,
                                        std::span<const BestTimeRow> lines, const SealTarget& target,
                                        const HolderLine& holder);

}  // namespace zelk::screens
