// The weather's tables of a level load, made from the marks' random seed: the rain's three drop
// offset tables (18-bit values), its active flag cleared; the snow's sway curve and the six
// flake tables (curve offsets, x, phase and z offsets, each flake's picture).
#pragma once

#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::setup {

void fill_weather_tables(marks::MarksBlock& block);

}  // namespace zelk::effects::setup
