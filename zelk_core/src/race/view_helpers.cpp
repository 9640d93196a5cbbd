/*
 * Moves entries 4 to 61 of three 64-float tables up two places, copying from the end because the
 * ranges overlap.
 */
#include "zelk/core/race/view_helpers.hpp"

#include <algorithm>

namespace zelk::race {

void shift_histories(LevelTables& tables) {
    for (std::size_t t = 0; t < 3; ++t) {
        float* table = tables.data() + 64 * t;
        const float old4 = table[4];
        std::copy_backward(table + 4, table + 62, table + 64);
        table[4] = 0.0f;
        table[5] = t == 1 ? old4 : 0.0f;
    }
}

}  // namespace zelk::race
