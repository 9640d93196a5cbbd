// The menu words and plain-slot words that step lists write by number.
//
// Menu words: 0 `arcade_level`, 1 `arcade_stage`, 2 the cheats store's first word, 3
// `current_player`, 4 the event word read with the stage tables of the choice, 5 the section
// choice, 6 the course group choice, 7 the record index choice, 8 the stage choice, 9
// `current_value`, 10 a remembered choice (its index given; 103 or more stops the program), 11 and
// above nothing.
//
// Plain-slot words: 0..4 five words of the clip cell, kept in the order 3, 4, 0, 1, 2; 5..9 five
// consecutive words of the view extras; 10 the first shadow word; a number above 10 writes word 9.
// The f32 table lies in the clip cell after its five words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::menu {

void set_menu_word(Owners& owners, std::uint64_t number, std::uint32_t value, std::uint64_t index);

inline constexpr std::size_t plain_float_count = 11;
void set_plain_word(race::PlainSlot& slot, std::uint8_t number, std::uint32_t value);
void set_plain_float(race::PlainSlot& slot, std::uint8_t element, float value);
std::uint32_t plain_word(race::PlainSlot& slot, std::uint8_t number);

}  // namespace zelk::menu
