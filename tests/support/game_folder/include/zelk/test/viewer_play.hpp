// The replay viewer's first play, which a viewer launched on a replay starts at once, stopped
// with Escape as a player stops it to reach the panel.
#pragma once

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// Types Escape until the play has stopped, then waits for the panel to take keys; false when the
// panel never came (the program ended or the give-up time passed). Escape is typed again only
// while the play has not stopped for a while (one typed before the play reads keys is lost): an
// Escape typed once the play had stopped would reach the panel, and leave the viewer.
bool stop_first_play(PlayedGame& game);

}  // namespace zelk::test
