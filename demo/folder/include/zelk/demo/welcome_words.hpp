// The words the demo folder's welcome pictures carry, in the demo language: the championship
// rally's title and the lines under its view.
#pragma once

#include <cstdint>

#include "zelk/demo/menu_pictures.hpp"

namespace zelk::test {

// Rally `section` (0 to 5) of the built-in championship table: its title, its place among the
// rallies and the first stage it goes on to.
demo::WelcomeWords welcome_words(std::uint32_t section);

}  // namespace zelk::test
