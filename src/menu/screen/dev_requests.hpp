// The menus' frame hook over the developer window's requests: its pages only store a request;
// the next menu frame takes it and runs the tool or the screen it names.
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t car_figures_request = 100;

// A developer tool n (1..4) run with the owners.
using DevTool = Status (*)(Owners&, std::uint32_t n);

// Each request word taken by exchange with 0: a tool 1..4 runs that tool; else a screen request
// 100 runs `cspecs_loop`, n + 1 runs `section_times_loop` with the section choice n for the run
// and put back after, each through the traced runner of nested loops. Ok(true) after any
// request, Ok(false) with none; a tool's or loop's error is passed up.
Result<bool> take_dev_requests(LoopContext& context, DevTool run_tool);

}  // namespace zelk::menu
