// The race set-up's records of the computer's driving: the computer-driving record of the
// race (its tables, reference vector and upright threshold, and the working words the driving
// keeps between steps) and the race's drive settings. Both live in the race cells of the
// Session; a race's start sets them back to these defaults. No game data gives their values:
// the defaults are target speeds that fall with the curviness ahead, no lane offsets, an upward
// reference vector, an upright threshold of one half, a lead factor of 0.01 and a target-speed
// pivot of 50.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::race {

// The target speeds by row (7 or 14) and curviness k (0..14): byte row x 4 + k + 10.
std::array<std::uint8_t, 84> default_speed_table();

// The bend memory, the stuck watch and the backing-out counters are ten-entry tables of which
// only entry 0 is used, so every computer car of the race shares them.
struct ComputerDrivingRecord {
    std::uint32_t car_word = 0;
    std::int32_t steering = 0, throttle = 0, brake = 0;
    std::uint32_t hard_brake = 0, gear_up = 0, gear_down = 0;
    std::uint32_t gave_up = 0;
    std::uint32_t ground_speed = 0;
    std::uint32_t bend = 0;
    std::uint32_t curvy = 0, narrow = 0;
    std::array<std::uint32_t, 2> widths{};
    std::int32_t target_speed = 0;
    float lane_offset = 0.0f;
    std::int32_t offset_x = 0, offset_z = 0;
    float pace = 0.0f;
    // The checkpoint's point, the look-ahead point and the car's place, each (x, 0, z).
    std::array<std::array<std::int32_t, 3>, 3> points{};
    std::array<float, 3> track{}, sideways{}, to_target_raw{}, to_target{}, forward{}, cross{};
    std::int32_t raw_steering = 0;
    std::uint32_t moved = 0;
    std::array<std::int32_t, 2> last_place{};
    std::array<std::uint32_t, 10> bend_checkpoint{}, sharp_bend{}, bend_peak{}, stuck_watch{}, backing_steps{},
        backing_rounds{};
    std::array<std::uint8_t, 84> speed_table = default_speed_table();
    std::array<float, 32> lane_table{};            // lane offset by checkpoint & 31
    std::array<float, 3> reference{0.0f, 1.0f, 0.0f};  // crossed with the track direction for the sideways direction
    float upright_threshold = 0.5f;
};

// The race's drive settings that the computer reads.
struct DriveSettings {
    float lead_factor = 0.01f;
    float target_pivot = 50.0f;
};

}  // namespace zelk::race
