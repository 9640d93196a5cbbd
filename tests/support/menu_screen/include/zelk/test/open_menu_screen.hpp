// The game's screen opened over the owners as the start-up opens it, on the SDL video driver the
// environment names (tests name the offscreen one with the software renderer).
#pragma once

#include <gtest/gtest.h>

#include "owners/owners.hpp"

namespace zelk::test {

// SDL's video started and its events drained, the 2D switches off, the game thread's slots
// filled (the platform handles, recorder 0), the screen modes listed and chosen and the screen
// reopened at 32 bits a pixel, with the picture buffer allocated.
::testing::AssertionResult open_menu_screen(Owners& owners);

}  // namespace zelk::test
