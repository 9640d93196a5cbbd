// The road point of a checkpoint, as the debug modes' heights and course drawing read it.
#pragma once

#include <cstdint>
#include <optional>

#include "zelk/core/race/scene_points.hpp"

namespace zelk {
struct Session;
}

namespace zelk::debug::kstar {

// The highest checkpoint number the checkpoint tables hold.
inline constexpr std::uint32_t last_checkpoint = 5145;

// The scene point (x, y, z, 16.16) named by word 1 of checkpoint c's course record, or none: past
// the tables, with the course data absent or too short for the record, or without the point.
std::optional<race::scene_points::Point> checkpoint_point(Session& session, std::uint32_t checkpoint);

}  // namespace zelk::debug::kstar
