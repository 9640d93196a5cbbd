// The level's objects step: the object list filled from the course preferences, the stage's
// object and each car's three objects, the objects loaded, and every car given its collision
// points from its object's points (raised, sorted into a fixed order, scaled into the car block
// and completed with two base points).
#pragma once

#include <string_view>

#include "race/level/loadlevel_init.hpp"

namespace zelk::race {

inline constexpr std::string_view more_cars_than_blocks = "more cars than the eight blocks";
inline constexpr std::string_view too_many_collision_points = "more than 0x40 collision points";
inline constexpr std::string_view one_collision_point = "one collision point: the original returns through edi";

Status objects_step(LevelLoad& load);

// The collision points of car n from the points of its object slot.
Status set_collision_points(LevelLoad& load, std::uint32_t car);

}  // namespace zelk::race
