/*
 * Adds up the penalties of damaged items left unrepaired, then turns that sum into a score out of
 * 100.
 */
#include "menu/service/scrutiny.hpp"

#include <algorithm>

#include "game_data/players_store.hpp"

namespace zelk::menu::service {

std::uint32_t inspection_penalty(const PlayerRecord& player, const std::array<std::uint8_t, repair_items>& choices,
                                 const InspectionWords& limits, const InspectionWords& penalties) {
    std::uint32_t sum = 0;
    for (std::uint32_t item = 2; item <= 15; ++item) {
        if (item == 6) continue;
        const std::size_t n = item - 2;
        // The damage word is compared as signed; item 7 reads n = 5, the word 20 bytes in.
        const std::int32_t damage = player.i32(player_field::damage + 4 * n);
        if (damage >= static_cast<std::int32_t>(limits[n]) && choices[item] == 0) sum += penalties[n];
    }
    return sum;
}

std::uint32_t inspection_score(std::uint32_t penalty) {
    // Capping first keeps the unsigned subtraction from wrapping.
    return 100 - std::min<std::uint32_t>(penalty, 100);
}

}  // namespace zelk::menu::service
