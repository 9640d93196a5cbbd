// The race set-up record's starting contents: the arcade's time percentages and time factors.
#include <array>

#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {
namespace {

constexpr std::array<float, setup_cell::factor_count> time_factors{
    1.07f, 1.08f, 1.04f, 1.09f, 1.02f, 1.13f, 0.99f, 1.0f, 1.09f, 1.09f, 1.05f, 1.12f,
    1.12f, 1.15f, 1.01f, 1.1f,  1.1f,  1.09f, 1.13f, 1.14f, 1.1f,  1.15f, 1.03f};

}  // namespace

SetupRecord starting_setup_record() {
    SetupRecord record;
    // Six rows of six: each row three points below the one before, each entry two below the last.
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t entry = 0; entry < 6; ++entry)
            record.set_i32(setup_cell::time_percentages + 4 * static_cast<std::size_t>(6 * row + entry),
                           25 - 3 * row - 2 * entry);
    for (std::size_t model = 0; model < time_factors.size(); ++model)
        record.set_f32(setup_cell::time_factors + 4 * model, time_factors[model]);
    return record;
}

}  // namespace zelk::race
