// The drawing steps of the results screens built here: the arcade's and the unnamed list's fixed
// texts (opcodes 60 and 61), the results pages' rows caption (78) and the championship standings
// pages (84 by class, 85 overall), the stage results pages (79 by class, 80 overall), the rally
// results pages (81 by class, 82 overall), the players' overall results (55), the players' results
// of a stage (54) and of a time trial (69), the two-player panel (58), and the current player's
// stage result panel (57) and arcade results page (62).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status draw_text_509_step(Owners& owners);
Status draw_text_508_step(Owners& owners);
Status set_rows_caption_step(Owners& owners);
Status draw_class_championship_table_step(Owners& owners);
Status draw_championship_table_step(Owners& owners);
Status draw_class_stage_results_step(Owners& owners);
Status draw_overall_stage_results_step(Owners& owners);
Status draw_class_rally_results_step(Owners& owners);
Status draw_overall_rally_results_step(Owners& owners);
Status draw_players_overall_results_step(Owners& owners);
Status draw_players_results_step(Owners& owners);
Status draw_time_trial_results_step(Owners& owners);
Status draw_two_player_result_step(Owners& owners);
Status draw_stage_result_panel_step(Owners& owners);
Status draw_arcade_results_step(Owners& owners);

}  // namespace zelk::screens
