// The 88 menu loops by id. A loop's id is fixed by its name: the loops of the menu module in the
// byte-wise order of their names without a module path and without "_loop", the service area's
// loop last.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/loops/loop_descriptor.hpp"

namespace zelk::menu {

inline constexpr std::uint8_t main_menu_loop = 34;
inline constexpr std::uint8_t leave_question_loop = 30;
inline constexpr std::uint8_t cspecs_loop = 26;
inline constexpr std::uint8_t in_game_options_loop = 27;
inline constexpr std::uint8_t section_times_loop = 64;

// The descriptor of a loop id (only its low byte counts; past 87 stops the program).
const LoopDescriptor& loop_descriptor(std::uint32_t id);
// The menu-number field a loop's `menu_number` reads.
std::uint8_t menu_field_of(std::uint8_t id);
// The type name without "zelk_decomp::", as the loop traces show it.
std::string_view loop_trace_name(const LoopDescriptor& descriptor);

}  // namespace zelk::menu
