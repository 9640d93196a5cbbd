#include "race/level/level_stand_ins.hpp"

#include "logfile/game_log.hpp"

namespace zelk::race::level_steps {

Status load_game_map(LevelLoad&) { return ok(); }
Status load_game_fonts(LevelLoad&) { return ok(); }
Status init_mark_step(LevelLoad&) { return ok(); }
Status render_setup(LevelLoad&) { return ok(); }
Status read_lights(LevelLoad&) { return ok(); }
Status init_mud(LevelLoad&) { return ok(); }

Status norms(LevelLoad&) {
    for (std::uint32_t step = 22; step <= 26; ++step) log_load_step(step);
    logfile::write_line("LOADLEVEL_INIT : finis", true, 1);
    return ok();
}

}  // namespace zelk::race::level_steps
