// The touched object's share of a face contact: the face the crash record names joins the lit
// faces and reacts to the touch by its class, and the object's sound is placed for the current
// car through the race's sound feed (none: nothing is heard, the face is still listed).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk::physics {

struct StepContext;

// The car speed at or above which faces of classes 1 and 9 react to a touch. No game data gives
// it, so every touch counts.
inline constexpr float touch_threshold_speed = 0.0f;

Status place_sound_object(StepContext& context);

}  // namespace zelk::physics
