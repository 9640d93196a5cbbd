// The current car's block and the current-car record: making a car current, and writing the
// record back into the current car's block.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

// g_currentCar of the blocks store.
std::uint32_t current_car(Session& session);
void set_current_car(Session& session, std::uint32_t car);

// Writes the current-car record back into the current car's block (the car of the current car's
// place, handle checked); "the current car's block is null" when the place is empty.
Status current_car_block(Session& session);

}  // namespace zelk::race
