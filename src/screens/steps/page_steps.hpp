// The steps of a section's best times, the slot pages, the leave question and the class times
// page, as the function-list interpreter runs them over the owners: each reads its page or choice
// from the menu state and hands it to its page's drawing.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens::steps {

Status draw_section_best_times(Owners& owners);  // 0
Status draw_page_number(Owners& owners);         // 28
Status draw_saved_game_names(Owners& owners);    // 29
Status draw_setup_save_page(Owners& owners);     // 31
Status draw_setup_load_page(Owners& owners);     // 32
Status draw_replay_page(Owners& owners);         // 33
Status set_question_caption(Owners& owners);     // 35
Status draw_question_prompt(Owners& owners);     // 36
Status set_replay_page_caption(Owners& owners);  // 39
Status draw_class_times_page(Owners& owners);    // 46

}  // namespace zelk::screens::steps
