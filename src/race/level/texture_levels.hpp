// Level-load step 6: which texture slots the stage uses, at which size level and in which
// reduction group. The course's own plates come from the preferences' picture lists in 26 sets,
// every car asks for its eight plates in two halves, and fixed requests cover the shared plates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "race/level/loadlevel_init.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::race::texture_levels {

inline constexpr std::string_view set_past_slots = "a kind's texture slots past 0x400";

// The two requests of each of the race's cars, in order: the first four plates at the largest
// size, the second four a level smaller unless the car is the reference car's model in a race of
// one player.
struct CarRequests {
    std::array<scene::TextureKind, 16> kinds{};
    std::size_t count = 0;
};
CarRequests car_slot_requests(Session& session, bool networked);

}  // namespace zelk::race::texture_levels

namespace zelk::race {

Status texture_levels_step(LevelLoad& load);

}  // namespace zelk::race
