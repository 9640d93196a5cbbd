// The level-load steps of the stage map, fonts, marks, renderer set-up and mud: STAND-INs until
// their parts land, each succeeding with nothing done, so a level load runs end to end.
#pragma once

#include "race/level/loadlevel_init.hpp"

namespace zelk::race::level_steps {

Status load_game_map(LevelLoad& load);
Status load_game_fonts(LevelLoad& load);
Status init_mark_step(LevelLoad& load);
Status render_setup(LevelLoad& load);
Status init_mud(LevelLoad& load);

}  // namespace zelk::race::level_steps
