// The race set-up record's starting contents: the arcade's computer car counts, time percentages
// and time factors.
#include <array>

#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {
namespace {

constexpr std::array<float, setup_cell::factor_count> time_factors{
    1.07f, 1.08f, 1.04f, 1.09f, 1.02f, 1.13f, 0.99f, 1.0f, 1.09f, 1.09f, 1.05f, 1.12f,
    1.12f, 1.15f, 1.01f, 1.1f,  1.1f,  1.09f, 1.13f, 1.14f, 1.1f,  1.15f, 1.03f};

// The computer cars of each arcade rally (levels 1 to 6): these counts are this project's own, as
// nothing else gives them. The player starts at the back, at place N, with two cars of the field
// placed ahead, and the grid brings no more up once N - 3 cars are behind, so three is the least
// field in which passing both gives place 1; each later level has one car more.
constexpr std::array<std::uint32_t, setup_cell::rally_count> arcade_car_counts{3, 4, 5, 6, 7, 8};

}  // namespace

SetupRecord starting_setup_record() {
    SetupRecord record;
    for (std::size_t rally = 0; rally < arcade_car_counts.size(); ++rally)
        record.set_u32(setup_cell::arcade_car_counts + 4 * rally, arcade_car_counts[rally]);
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
