// The course's pixel layouts and font palette after the viewer race's start-up. The race
// start-up's level load builds the game fonts, palettes included, for the race screen's pixel
// layout (`gfx::font_screen`) as it loads them, so nothing is left to set here and it succeeds.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::course {

inline Status set_up_pixel_layouts(Session&) { return ok(); }

}  // namespace zelk::course
