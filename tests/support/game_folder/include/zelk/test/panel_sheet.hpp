// The demo folder's replay viewer panel sheet: a 256 x 256 8-bit PCX, clear (magenta) but for one
// plain white shape in each picture entry of the viewer screen record (a disc, a square or a
// triangle by turns), the render button's frame with its arrow, and the time bar's block, line and
// ring.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::test {

std::vector<std::uint8_t> viewer_panel_sheet();

}  // namespace zelk::test
