// The HUD's joins in a race over the owners: the overlay pass draws its pieces with the textures
// the level load placed for their kinds, and the view strips in the rows the race's views place.
#pragma once

#include "drive/race_frame_hook.hpp"
#include "owners/owners.hpp"

namespace zelk::drive {

// The frame owner's table of the texture kinds' first slots, from the scene's texture slots as
// the level load left them (a kind without a texture on the card draws untextured), the view
// strips' rows, and the slots the frame's texture step reloads the textures it marks in.
void join_hud(RaceFrame& frame, Owners& owners);

}  // namespace zelk::drive
