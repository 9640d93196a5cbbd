// The drive step's hand-over to the recording: at the last step of each second of a recording,
// the second just taped goes into the replay file as one block.
#pragma once

#include "drive/race_records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::drive {

// The race's replay width and car list taken from the replay cell's flags and notes cars (at a
// recording's start, or when a replay is opened for play-back).
void take_replay_cars(RaceWords& race, const race::replay_v2::ReplayCell& cell);

// Car 1's result code as the seal takes it, from the first car block.
std::int32_t first_car_result(Session& session);

// Writes the second when the race records (replay mode 1), the step is the second's last and the
// race has a replay cell.
Status record_second(RaceContext& context);

}  // namespace zelk::drive
