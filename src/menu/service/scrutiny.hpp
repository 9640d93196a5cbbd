// The scrutineers' sum: the penalties of the inspected items (2..5 and 7..15; item 6 is never
// inspected) whose damage is at or above their limit and that were not chosen for repair, and
// the inspection score it leaves.
#pragma once

#include <array>
#include <cstdint>

#include "menu_state/service_record.hpp"
#include "owners/owners.hpp"

namespace zelk::menu::service {

inline constexpr std::size_t inspection_items = 14;  // items 2..15
using InspectionWords = std::array<std::uint32_t, inspection_items>;

std::uint32_t inspection_penalty(const PlayerRecord& player, const std::array<std::uint8_t, repair_items>& choices,
                                 const InspectionWords& limits, const InspectionWords& penalties);
// 100 less the penalty; a penalty past 100 scores as 100 does (0).
std::uint32_t inspection_score(std::uint32_t penalty);

}  // namespace zelk::menu::service
