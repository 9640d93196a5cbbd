// The second particle pass of a race view's effects frame: the sprite blending states set, the
// ring steps run over every live entry, then additive blending and the ribbons (ring entries of
// kind 18) aged, moved and drawn, each as one screen quad from where the ribbon was in the last
// frame's view to where it is now.
#pragma once

#include <string_view>

#include "effects/particles/ring_draw.hpp"

namespace zelk::effects {

inline constexpr std::string_view streak_colour_past = "a streak's colour index past its table";

Status run_ribbons(Session& session, const RingDraw& draw);

}  // namespace zelk::effects
