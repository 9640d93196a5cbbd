// The saved-game pages' details step: the game in the slot under the cursor, read once when the
// cursor comes onto the slot and kept while it stays there, or the empty details.
#pragma once

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::steps {

// Items 1 to 10 of the page are its slots (10 * page + item - 1); any later item empties the kept
// details, so that coming back to a slot reads it again.
Status draw_savegame_details(Owners& owners);  // 30
// The same onto a drawing context of the caller's.
Status draw_savegame_details_on(Owners& owners, DrawContext& context);

}  // namespace zelk::screens::steps
