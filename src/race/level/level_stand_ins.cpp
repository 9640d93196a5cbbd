#include "race/level/level_stand_ins.hpp"

#include "race/level/finish_level_load.hpp"

namespace zelk::race::level_steps {

Status load_game_map(LevelLoad&) { return ok(); }
Status load_game_fonts(LevelLoad&) { return ok(); }
Status init_mark_step(LevelLoad&) { return ok(); }
Status render_setup(LevelLoad&) { return ok(); }
Status init_mud(LevelLoad&) { return ok(); }

Status norms(LevelLoad& load) {
    for (std::uint32_t step = 22; step <= 26; ++step) log_load_step(step);
    finish_level_load(load.session, load.scene);
    return ok();
}

}  // namespace zelk::race::level_steps
