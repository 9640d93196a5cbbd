// STAND-IN: see action_neighbours.hpp.
#include "menu/actions/action_neighbours.hpp"

namespace zelk::menu::pages {

Status choice_car(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }

}  // namespace zelk::menu::pages
