// The function-list steps of the stage choices and the rally's stage list: the choices' titles,
// items, label word, second heading and caption (opcodes 3, 4 and 5) and the stages of the current section
// (opcode 42).
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view group_past_title = "a stage group past its title";
inline constexpr std::string_view no_choice_tables = "no stage tables for the choice: the original reads through null";
inline constexpr std::uint32_t first_group_title = 832;
// The menu-number fields of the stage choice and the course viewer.
inline constexpr std::size_t stage_choice_field = 1, course_choice_field = 38, best_times_choice_field = 39;
inline constexpr std::uint32_t best_times_caption = 1276;
// The menus' word lists of the seven section titles and of the 37 stage durations.
inline constexpr std::uint32_t section_titles_list = 15, stage_durations_list = 25;

Status set_best_times_choice_texts(Owners& owners);  // 3
Status set_stage_choice_titles(Owners& owners);   // 4
Status set_course_choice_titles(Owners& owners);  // 5
Status draw_rally_stages(Owners& owners);         // 42

}  // namespace zelk::screens
