/*
 * Computes the readout in one chain: note_speed_readout fetches the units and the speed factor,
 * speed_figure rounds and cuts what speed_in_units returns, and the result goes into the same
 * record the speed came from.
 */
#include "drive/speed_readout.hpp"

#include <algorithm>
#include <cmath>

#include "physics/layout.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

// The race state's car record word that holds its player's units switch (1: metric), where the
// player's display switches go (`metric_units` is the fourth of them, from word 55).
constexpr std::size_t readout_metric_word = 58;
constexpr std::int32_t readout_top = 999;

}  // namespace

double speed_in_units(float ground_speed, float speed_factor, bool metric) {
    const double mph = static_cast<double>(ground_speed) * static_cast<double>(speed_factor);
    // Negated because a comparison with NaN is false, so NaN takes this return too.
    if (!(mph > 0.0)) return 0.0;
    return metric ? mph * 16093.0 / 10000.0 : mph;
}

std::int32_t speed_figure(float ground_speed, float speed_factor, bool metric) {
    const double figure = speed_in_units(ground_speed, speed_factor, metric);
    // Halves round up: 100 miles an hour is 160.93 in metric and shows 161. The cut precedes the
    // cast because an infinite or huge value would not fit the integer.
    return static_cast<std::int32_t>(std::min(std::floor(figure + 0.5), static_cast<double>(readout_top)));
}

bool car_metric_units(Session& session, std::uint32_t car) {
    const std::uint32_t slot = car < 4 ? car : 0;
    const auto state = session.race.state.read();
    return state->u32(race::state_cell::car_records + slot * race::state_cell::car_record_size +
                      readout_metric_word * 4) != 0;
}

void note_speed_readout(RaceContext& context, std::uint32_t car) {
    const bool metric = car_metric_units(context.session, car);
    const float factor = context.session.physics_constants.at(constants::speed_factor);
    auto record = context.session.current_car.write();
    // The car argument picks only the units; speed and readout belong to the current car, so both
    // must mean the same car.
    record->set_i32(speed_readout_word, speed_figure(record->f32(physics::car::abs_speed), factor, metric));
}

}  // namespace zelk::drive
