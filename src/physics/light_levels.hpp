// The car's light levels and light share from the course's light grids at its map place.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

// Levels 1640 and 1644 from the precipitation range over grid 80, level 1648 from the surface
// scale over grid 32, the light share (504) from level 1648 and the surface floor; then one of
// 1640 and 1644 is cleared as the noise pick says.
Status light_levels(Session& session);

}  // namespace zelk::physics
