// The placed car sound of each fixed step: by four levels of the step pattern and the car's
// progress it refreshes one of the race's four ground probes and places a one-shot sound at the
// car (timed slot 8, played at the object's second sound point).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::sound {

// The race words the step reads and writes.
struct PlacedCarWords {
    std::uint32_t arming = 0;  // bits 1..4 the sound levels, 5..8 the probe levels
    std::uint8_t level = 0;    // written: 1, 2 or 0
    std::uint32_t hold = 0;
    std::uint32_t pattern = 0;
    std::uint32_t car_kind = 0;
    std::array<float, 4> probe_thresholds{}, sound_thresholds{};
};

struct PlacedCarInputs {
    float progress = 0, next_threshold = 0;  // P and N
    std::uint32_t probe_argument = 0;
    float position_scale = 1;
    std::array<std::int32_t, 3> position{}, listener{};
    x87::Matrix4 listener_matrix{};
};

// The first level 0..3 whose step pattern and threshold tests pass (a threshold test fails for a
// value that is not a number).
std::optional<std::uint32_t> placed_level(std::uint32_t pattern, float progress, const std::array<float, 4>& thresholds);

// fill_race_slot(number 5..8, probe argument) puts that part of the car into a race slot (the
// falling parts' slot fill, by the physics step's part settings).
using FillRaceSlot = std::function<Status(std::uint32_t probe, std::uint32_t argument)>;
Status place_car_sound(PlacedCarWords& words, const PlacedCarInputs& in, RaceSoundObject& object,
                       const FillRaceSlot& fill_race_slot);

}  // namespace zelk::sound
