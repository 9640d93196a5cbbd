// The demo folder's replay viewer panel sheet: the demo's panel pictures (each command's sign on
// a dark plate, the render button, the time bar's pieces) drawn in the places of the viewer
// screen record's picture entries.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::test {

std::vector<std::uint8_t> viewer_panel_sheet();

}  // namespace zelk::test
