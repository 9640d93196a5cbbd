// Starting a car: its grid slot behind the first checkpoint face, placed on the line there (two
// cars a checkpoint, a column to either side when the side step applies), its nearest
// checkpoint, and settled level on its four wheels at rest.
#pragma once

#include <string_view>

#include "physics/probe_points.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::car_starts {

inline constexpr std::string_view look_past_list = "a look for a check past the checkpoint list";
inline constexpr std::string_view nearest_past_lists = "a nearest checkpoint past the lists";

// What the starts work on besides the Session: the physics owner's words and the two records
// of the ground query.
struct StartContext {
    Session& session;
    start_place::PhysicsOwnerWords& owner;
    physics::GroundRecords& ground;
};

struct StartOptions {
    bool side_step = false;         // the start options' byte 12: every start steps aside
    bool place_kept = false;        // a replay's start: the cars keep their placed position
    bool free_play_places = false;  // in the editor's free play, the cars are placed only when set
    // A network race: every car has a place of its own on the grid whatever the game mode and
    // however many players sit at this machine (two cars a checkpoint, one to either side).
    bool network_grid = false;
};

// Resets the grades, then turns (pitch, roll) and lowers the current car until its wheels rest
// evenly on the ground, and clears its motion.
Status settle_car(StartContext& context);

// The race start of the current car.
Status start_car(StartContext& context, const StartOptions& options);

}  // namespace zelk::race::car_starts
