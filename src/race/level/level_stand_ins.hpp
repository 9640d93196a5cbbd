// The level-load steps still waiting for their owners: STAND-INs that succeed with nothing done,
// so a level load runs end to end.
#pragma once

#include <array>
#include <cstdint>

#include "race/level/loadlevel_init.hpp"

namespace zelk::effects {

// STAND-IN until the course marks land: the marks of the level set up from the marks settings
// record, the current car's mark kind and the four mark slots.
Status init_marks(Session& session, std::int32_t mark_kind, SceneOwner& scene,
                  const std::array<std::uint32_t, 4>& mark_slots);
// STAND-IN until the particles and ribbons land: the memory lists of the mark steps.
Status init_mark_lists(Session& session);

}  // namespace zelk::effects
