// STAND-IN until the pages whose actions these are land: each family of actions is one handler
// under the name the table gives it, which does nothing and answers Ok, and the few steps the
// loop-running actions take before their loop do nothing either. When a family lands, its handler
// here goes and the table's rows name the real one.
// - `choice_car`.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

Status choice_car(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::pages
