// STAND-IN until the picture screen lands: the least of it that the flow steps need, under its
// final name.
// - `menu::picture_screen`: shows what the picture buffer holds; Ok with the mark clear.
#pragma once

#include <cstdint>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext& context, bool second);

}  // namespace zelk::menu
