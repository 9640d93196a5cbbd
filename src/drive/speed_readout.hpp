// The speed figure under the rev dial: the car's speed in its player's units, kept in the car's
// block (the word the frame's snapshots take as the readout) after each of its physics steps.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

inline constexpr std::size_t speed_readout_word = 2068;  // car block: the three-digit readout

// The car's ground speed (course units a step) times the speed factor is miles an hour; the
// metric figure is that times 1.6093, rounded as the game's other speed texts round it. A speed
// that is not a number, or negative, reads 0; the figure stops at 999, the readout's three digits.
std::int32_t speed_figure(float ground_speed, float speed_factor, bool metric);
// The same speed unrounded (0 for a speed that is not a number or is negative), uncut.
double speed_in_units(float ground_speed, float speed_factor, bool metric);
// Whether the player whose slot car `car` takes (the first player's past the four slots) reads
// metric units.
bool car_metric_units(Session& session, std::uint32_t car);

// The current car's readout from its own speed, in the units of the player whose slot the car
// takes (a car past the four slots takes the first player's).
void note_speed_readout(RaceContext& context, std::uint32_t car);

}  // namespace zelk::drive
