// Where the view strips of each player go: the rows of the view-strip table, placed by the race's
// view set-up from the views' rectangles on the 800 x 600 reference screen.
#pragma once

#include <cstdint>
#include <span>

namespace zelk::race {

// Fills words 4..21 of the view-strip table (words 4..9 the rows' y under the stage bar, 10..15
// their y at the top of the view, 16..21 their x; words 0..3 are the strip drawing's). Row L + 3p is player p's (0 or 1) under the two-view layout word L
// (0 one view, 1 beside, 2 above): the player's three strips, 360 reference units wide, centred
// over the player's view, 40 units under its top when the stage bar shows and 8 when it does not.
// The second player's row of one view is the first player's.
void place_strip_rows(std::span<std::int32_t, 22> table);

}  // namespace zelk::race
