// STAND-IN until the loop steps land: `run_loop_step` carries out kind 0 (`forget_last_key`: the
// input record's last key becomes 0) and answers Ok(false) for every other kind without doing
// anything.
#pragma once

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t forget_last_key_kind = 0;

// Ok(failed) or an error.
Result<bool> run_loop_step(const LoopStep& step, LoopContext& context);

}  // namespace zelk::menu
