// The tyre-change dial over the screen while the first car is in a tyre change: background, hub,
// a needle that turns with the frame clock, the banner, the label and the panel, cut from the dial
// and text textures the tyre-change screen prepared, recorded into the frame's noted drawing.
#pragma once

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

// Draws nothing (and succeeds) while car 0's tyre-change state is 0 or -1.
Status draw_tyre_change_dial(Session& session, FrameContext& context);

}  // namespace zelk::race
