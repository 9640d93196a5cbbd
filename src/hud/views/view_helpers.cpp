/*
 * Answers whether a race shows more than two views, and opens two places in the level load's
 * tables.
 */
#include "hud/views/view_helpers.hpp"

#include <algorithm>

namespace zelk::race {

bool more_than_two_views(std::uint32_t players, const ReplayViews& replay) {
    if (players > 2) return true;
    if (!replay.shows_views || !replay.flagged) return false;
    const auto& cars = *replay.flagged;
    if (cars.size() < 3 || cars.size() > 8) return false;
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] != i) return false;
    return true;
}

void shift_histories(LevelTables& tables) {
    for (std::size_t t = 0; t < 3; ++t) {
        float* table = tables.data() + 64 * t;
        const float old4 = table[4];
        // Copies from the top down because the ranges overlap; going forward, values 4 and 5 would
        // repeat up the table.
        std::copy_backward(table + 4, table + 62, table + 64);
        table[4] = 0.0f;
        table[5] = t == 1 ? old4 : 0.0f;
    }
}

}  // namespace zelk::race
