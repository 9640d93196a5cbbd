// STAND-IN: see flow_neighbours.hpp.
#include "menu/flow/flow_neighbours.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext&, bool) { return std::uint8_t{0}; }

}  // namespace zelk::menu
