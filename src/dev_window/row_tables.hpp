// The Display page's 32 sections (348 rows, each with its place on the developers' page) and the
// Watch list's 23 sections (399 rows, no place, no bar). Keys repeat on purpose: they are the
// game's own watch names, and several values share one.
#pragma once

#include <span>

#include "dev_window/dev_rows.hpp"

namespace zelk::dev_window {

std::span<const DevRowSection> display_sections();
std::span<const DevRowSection> watch_sections();

}  // namespace zelk::dev_window
