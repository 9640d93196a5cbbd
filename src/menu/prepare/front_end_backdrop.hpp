// The front end's backdrop shown as the main menu opens: the menu owner's backdrop picture
// resampled onto the screen surface and put on screen.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu {

// A picture that cannot be read leaves the screen black; a fault of the screen is the error.
Status show_front_end_backdrop(Owners& owners);

}  // namespace zelk::menu
