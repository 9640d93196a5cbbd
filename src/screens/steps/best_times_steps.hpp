// The best times screen's step: the current section's stage best times with its record line
// (opcode 83).
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view no_section_or_times = "a section past the record table, or no times table";

// The section's record of the event's stage, its ten best from the rallies' first best-times
// table and the fastest holder's line; the table's lock is taken by the drawing itself.
Status draw_best_times_step(Owners& owners);  // 83

}  // namespace zelk::screens
