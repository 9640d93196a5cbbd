// STAND-IN until the course's pixel layouts and font palette have a set-up of their own: the
// viewer race runs it after the race start-up; the level load has already set the game fonts'
// palettes for the race's screen, so nothing is left to do and it succeeds.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::course {

inline Status set_up_pixel_layouts(Session&) { return ok(); }

}  // namespace zelk::course
