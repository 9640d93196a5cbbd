#include "race/level/level_stand_ins.hpp"

namespace zelk::race::level_steps {

Status load_game_map(LevelLoad&) { return ok(); }
Status load_game_fonts(LevelLoad&) { return ok(); }
Status init_mark_step(LevelLoad&) { return ok(); }
Status render_setup(LevelLoad&) { return ok(); }
Status init_mud(LevelLoad&) { return ok(); }

}  // namespace zelk::race::level_steps
