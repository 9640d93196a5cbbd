// The player's put-back key: the car is put back on the course as a stuck car is (at a checkpoint
// of the best line, facing along it, settled on its wheels) and left there at rest.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::drive {

// The key word's bit of the put-back key (the device's eighth button bit).
inline constexpr std::uint32_t put_back_bit = 0x80;

// When the current car's put-back key went down this step, and the car races (driven, started,
// not finished): the car reset, its motion stopped. The reset's error is returned.
Status put_back_on_request(RaceContext& context);

}  // namespace zelk::drive
