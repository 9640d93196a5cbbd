// The drive step's replay cameras on the race: car 0's camera bytes, the replay work and the
// camera records' classes, every car's camera fields in its block, and the view switches that
// go to the race's words.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

// Byte positions of a car's camera fields in its block.
namespace car_camera {
inline constexpr std::size_t camera_bytes = 0;  // car 0's eight camera bytes
inline constexpr std::size_t pending_2 = 1480;  // the camera mode
inline constexpr std::size_t pending_1 = 1484;
inline constexpr std::size_t camera_690 = 1492;
inline constexpr std::size_t option_bits = 440;
inline constexpr std::size_t camera_flag = 3386;  // byte
inline constexpr std::size_t car_kind = 48;
}  // namespace car_camera

// One replay camera step over the race's cars (cars 0 and 1, or 0 to 7 with the four-car flag).
Status replay_cameras(RaceContext& context);

}  // namespace zelk::drive
