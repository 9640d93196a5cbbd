// The mark that the start-up has gone on to the game proper (it loads the language list and the
// installation record): set once, never cleared.
#pragma once

namespace zelk::startup {

void mark_game_proper_started();
bool game_proper_started();

}  // namespace zelk::startup
