// The championship points of a section: class points (20 for the first of a class in table
// order, one less for each after it, never below 0; nothing for a competitor not taking part,
// whose place is used up all the same) and overall points over the classes 1 to 3. Every point
// goes into the entry of the championship history and into the competitor's own record, and
// each run's seventh word is the total of the six sections (negatives counted as 0).
#pragma once

#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t team_not_found = 0x8070A098;
inline constexpr std::string_view team_not_found_text = "CpuTeam Not Found (oh sh_t!)";
inline constexpr std::string_view section_past = "a section past 5";
inline constexpr std::string_view points_player_past = "a player past 4 or missing";

Status award_stage_points(Owners& owners);
Status award_overall_points(Owners& owners);

}  // namespace zelk::menu
