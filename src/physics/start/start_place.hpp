// Start places on the best line: a place between two checkpoints with the line's heading there,
// and the checkpoint nearest a point of the course. Checkpoint p is line position p: its line
// face names a course face, whose bytes 4..7 name the scene point the car is placed at.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::start_place {

inline constexpr std::uint32_t checkpoint_room = 5144;
inline constexpr std::string_view too_many_checkpoints = "more checkpoints than the lists hold";
inline constexpr std::string_view no_checkpoints = "no checkpoints to place the car between";
inline constexpr std::string_view too_many_measures = "more measures than checkpoints";
inline constexpr std::string_view checkpoint_past = "a checkpoint past the list";
// 0.7 in 16.16: how far above the line's point a car is placed.
inline constexpr std::int32_t place_lift = 0xB333;

// The physics owner's words that the start code keeps: the point a nearest-checkpoint search
// measures from, and the car's three angles as settled.
struct PhysicsOwnerWords {
    std::int32_t query_x = 0;
    std::int32_t query_z = 0;
    std::array<std::uint32_t, 3> angles{};  // heading, pitch, roll
};

struct Placed {
    std::uint32_t heading = 0;
    std::int32_t height = 0;
};

// Places the current car at the start place (the Session's checkpoint and share), writing the
// start place's heading and point and the car's place and heading.
Result<Placed> place_at_checkpoint(Session& session);

// Coordinate 0..2 (x, height, z) of a scene point.
Result<std::int32_t> point_coordinate(Session& session, std::uint32_t point, std::uint32_t coordinate);

// The checkpoint nearest (x, z), which becomes the owner's query point; with no checkpoints 0.
// The distance divided by 65536 goes to the physics record.
Result<std::uint32_t> nearest_checkpoint(Session& session, PhysicsOwnerWords& owner, std::int32_t x, std::int32_t z);

// The checkpoint from a up to b (at most 5,144) nearest the owner's query point and its
// distance; of two at one distance the later.
Result<std::pair<std::uint32_t, std::uint32_t>> nearest_checkpoint_between(Session& session,
                                                                           const PhysicsOwnerWords& owner,
                                                                           std::uint32_t a, std::uint32_t b);

}  // namespace zelk::race::start_place
