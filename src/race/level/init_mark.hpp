// Level-load step "init mark": for each car that leaves marks, the part of the marks settings
// record the course marks start from (the car's object slots, seven size values of its model and
// the fixed list of line kinds), the record's car count, current mark kind and first car slot, the
// record marked handed over; the level load then runs the marks set-up (effects::init_marks). The
// game log is switched off while it runs.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

inline constexpr std::string_view init_mark_count = "an init mark of 0 or more than 8 cars";
inline constexpr std::string_view init_mark_no_car = "an init mark car without its block or record";

// The count is the car count in a networked race, else the player count, and must be 1..8. Every
// way out gives the game log its switch back.
Status init_mark_step(Session& session, SceneOwner& scene, bool networked);

inline constexpr std::string_view world_tidy_count = "a cars' count below 0 or above 8";

// Tidy step "world3d_tidy", the mirror of the init mark: the marks settings record's car count
// must be 0..8 (read as a signed word); the game log stays off for the step and gets its switch
// back however it ends. Then the marks' memory lists are given back (effects::mask_store::free_mask_lists).
Status tidy_world3d(Session& session);

}  // namespace zelk::race
