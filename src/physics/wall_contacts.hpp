// The contact tests of a pass against the course itself: a probe point that left the course
// over an edge of its face, a point that crossed a wall between two faces (or faces that hold a
// wall's two sides without a crossing), and the car's body on or in the ground. Each fills the
// crash record, takes the contact force into the second crash record (entry 1 edge, 2 ground,
// 4 wall), cues the hit sound and, where it must, puts the car back and feels the ground again.
#pragma once

#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::uint16_t wall_side_a = 0x400;
inline constexpr std::uint16_t wall_side_b = 0x800;

// The second crash record's seven entries emptied.
Status clear_crash_entries(StepContext& context);
Status crossed_edge(StepContext& context);
// The point off the course put back and met at the edge it crossed; a point that no longer reads
// as off the course after the put-back (no flag, another point, or ground under it) is refused.
inline constexpr std::string_view no_edge_crossed = "no probe point crossed an edge";
Status crossed_edge_contact(StepContext& context);
Status wall_contacts(StepContext& context);
Status ground_contact(StepContext& context);

// The normal of the plan edge from scene point a to scene point b into the crash record: the
// edge's direction turned a quarter turn, through the sine table.
Status wall_edge_contact(Session& session, std::uint32_t a, std::uint32_t b);

// -v / |v| of the car's world speed v (its y dropped when level), zero for a car at rest; kept
// in the contact direction record too.
std::array<float, 3> push_direction(Session& session, CarImage car, bool level);

}  // namespace zelk::physics
