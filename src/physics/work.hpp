// The records one car's physics works on, borrowed by the physics step around each sub-step:
// the current-car record, the physics record, the engine parameter record, the physics
// constants and the race's inputs that the gearbox and the counters read.
#pragma once

#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

using CarImage = ImageRef<blocks::car_size>;
using RecordImage = ImageRef<blocks::PhysicsRecord::size>;
using EngineImage = ImageRef<sections::engine_parameters::size>;

// Game modes of the race settings.
inline constexpr std::int32_t mode_single = 0;
inline constexpr std::int32_t mode_simulation = 1;
inline constexpr std::int32_t mode_arcade = 2;
inline constexpr std::int32_t mode_time_trial = 3;
inline constexpr std::int32_t mode_free_play = 4;

// What the car's work reads of the race: the game mode (from the race settings) and the drive
// record's requests, which the controls fill.
struct RaceInputs {
    std::int32_t game_mode = mode_single;
    std::int32_t gear_up = 0;
    std::int32_t gear_down = 0;
    std::int32_t direction = 0;  // -1 asks for reverse
};

struct CarWork {
    CarImage car;
    RecordImage record;
    EngineImage engine;
    const PhysicsConstants& constants;
    const RaceInputs& inputs;

    float constant(std::size_t session_byte) const { return constants.at(session_byte); }
};

}  // namespace zelk::physics
