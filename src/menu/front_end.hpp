// The front end: the menus got ready, the intro films, the main menu loop run to its end (the
// other loops nest inside it), then the players' names kept and the front end's fonts given back.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view block_still_held = "a memory list holding a block";

Status run_front_end(Owners& owners);

}  // namespace zelk::menu
