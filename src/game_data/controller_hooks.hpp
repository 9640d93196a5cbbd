// Sets the shell's ways to the players' controllers: the window pump's rebinding after the
// controllers changed, and the on-screen keyboard's button prompts. Both act on the game thread's
// owners and the input store.
#pragma once

namespace zelk::game_data {

void install_controller_hooks();

}  // namespace zelk::game_data
