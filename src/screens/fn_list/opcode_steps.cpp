// The 91 opcodes: each one's name and step.
#include <fmt/format.h>

#include "screens/fn_list/fn_list.hpp"
#include "screens/steps/page_steps.hpp"
#include "screens/steps/savegame_details_step.hpp"
#include "screens/steps/advanced_options_step.hpp"
#include "screens/steps/visual_options_step.hpp"
#include "screens/steps/player_steps.hpp"
#include "screens/steps/stage_steps.hpp"
#include "screens/steps/stage_detail_steps.hpp"
#include "screens/steps/stage_results_step.hpp"
#include "screens/steps/best_scores_steps.hpp"
#include "screens/steps/results_steps.hpp"
#include "screens/steps/service_steps.hpp"
#include "screens/steps/locked_box.hpp"
#include "screens/steps/level_box_step.hpp"
#include "screens/steps/model_steps.hpp"
#include "screens/steps/best_times_steps.hpp"
#include "screens/steps/caption_steps.hpp"
#include "screens/steps/car_page_steps.hpp"
#include "screens/steps/carousel_steps.hpp"
#include "screens/steps/title_steps.hpp"
#include "screens/steps/sound_mode_steps.hpp"

namespace zelk::screens {
namespace {

// Opcodes 56 and 89 share this step. It leaves the owners untouched and answers Ok, so a list that
// holds one of them goes on to its next opcode, since a run stops only at a step's error.
Status do_nothing_step(Owners&) {
    return ok();
}

// One row pairs an opcode's name with its step. The opcode number is not stored: it is the row's
// index in the table below, so a row means something only by its place.
struct OpcodeRow {
    // A view of a string literal, which lives as long as the program, so the view can be handed
    // out without a copy.
    std::string_view name;
    // A plain function pointer, so a step carries no state of its own from the table: what it is
    // given to work on comes through the owners passed to it.
    OpcodeStep step;
};

// The row's position is the opcode; the trailing numbers are only for the reader. Putting in or
// taking out a row in the middle would give all later opcodes another step. Too many rows do not
// compile, but too few do: the rows left over would have an empty name and a null step. Names are
// not unique, as opcodes 7 and 11 are both "set_car_caption" and 1 and 34 both
// "draw_player_details", so a name cannot be turned back into one opcode. A name can also differ
// from its function's, as in row 47.
constexpr OpcodeRow opcode_rows[opcode_count] = {
    {"draw_section_best_times", &steps::draw_section_best_times}, // 0
    {"draw_player_details", &draw_player_details_step},  // 1
    {"draw_player_details_short", &draw_player_details_short_step},  // 2
    {"set_best_times_choice_texts", &set_best_times_choice_texts},  // 3
    {"set_stage_choice_titles", &set_stage_choice_titles},  // 4
    {"set_course_choice_titles", &set_course_choice_titles},  // 5
    {"draw_highlighted_caption", &draw_highlighted_caption_step},  // 6
    {"set_car_caption", &set_car_caption_step},         // 7
    {"step_carousel", &step_carousel_step},              // 8
    {"draw_side_panel", &draw_side_panel_step},         // 9
    {"set_gearing_title", &set_gearing_title_step},      // 10
    {"set_car_caption", &set_car_caption_step},         // 11
    {"set_page_title", &set_page_title_step},           // 12
    {"set_slideshow_title", &set_slideshow_title_step},  // 13
    {"set_player_number_text", &set_player_number_text_step},  // 14
    {"draw_player_controller", &draw_player_controller_step},  // 15
    {"draw_player_buttons", &draw_player_buttons_step},  // 16
    {"draw_player_axes", &draw_player_axes_step},        // 17
    {"draw_player_axis", &draw_player_axis_step},        // 18
    {"set_advanced_option_items", &steps::set_advanced_option_items}, // 19
    {"select_player_1", &select_player_1_step},         // 20
    {"select_player_2", &select_player_2_step},         // 21
    {"select_player_3", &select_player_3_step},         // 22
    {"select_player_4", &select_player_4_step},         // 23
    {"draw_learned_control", &draw_learned_control_step},  // 24
    {"draw_locked_box", &steps::draw_locked_box},       // 25
    {"set_best_scores_caption", &set_best_scores_caption_step}, // 26
    {"draw_best_scores", &draw_best_scores_step},       // 27
    {"draw_page_number", &steps::draw_page_number},      // 28
    {"draw_saved_game_names", &steps::draw_saved_game_names}, // 29
    {"draw_savegame_details", &steps::draw_savegame_details}, // 30
    {"draw_setup_save_page", &steps::draw_setup_save_page}, // 31
    {"draw_setup_load_page", &steps::draw_setup_load_page}, // 32
    {"draw_replay_page", &steps::draw_replay_page},      // 33
    {"draw_player_details", &draw_player_details_step},  // 34
    {"set_question_caption", &steps::set_question_caption}, // 35
    {"draw_question_prompt", &steps::draw_question_prompt}, // 36
    {"draw_visual_options", &steps::draw_visual_options}, // 37
    {"draw_sound_modes", &steps::draw_sound_modes},     // 38
    {"set_replay_page_caption", &steps::set_replay_page_caption}, // 39
    {"copy_player_setup", &copy_player_setup_step},  // 40
    {"take_sound_modes", &steps::take_sound_modes},     // 41
    {"draw_rally_stages", &draw_rally_stages},            // 42
    {"draw_next_stage", &draw_next_stage},               // 43
    {"draw_volume_sliders", &steps::draw_volume_sliders},      // 44
    {"draw_player_preferences", &draw_player_preferences_step},  // 45
    {"draw_class_times_page", &steps::draw_class_times_page}, // 46
    {"draw_car_specification", &draw_car_figures_step}, // 47
    {"draw_key_names", &draw_key_names_step},  // 48
    {"capture_key_player1", &capture_key_player1_step},  // 49
    {"capture_key_current_player", &capture_key_current_player_step},  // 50
    {"draw_inspection_panel", &draw_inspection_panel_step}, // 51
    {"draw_view_stage", &draw_view_stage},               // 52
    {"draw_stage_choice", &draw_stage_choice},           // 53
    {"draw_players_results", &draw_players_results_step},  // 54
    {"draw_players_overall_results", &draw_players_overall_results_step}, // 55
    {"do_nothing", &do_nothing_step},                    // 56
    {"draw_stage_result_panel", &draw_stage_result_panel_step}, // 57
    {"draw_two_player_result", &draw_two_player_result_step},  // 58
    {"draw_time_trial_stage_details", &draw_time_trial_stage_details}, // 59
    {"draw_text_509", &draw_text_509_step},              // 60
    {"draw_text_508", &draw_text_508_step},              // 61
    {"draw_arcade_results", &draw_arcade_results_step}, // 62
    {"draw_arcade_next_stage", &draw_arcade_next_stage}, // 63
    {"draw_arcade_best_times_page", &draw_arcade_best_times_page}, // 64
    {"draw_arcade_best_scores", &draw_arcade_best_scores_step}, // 65
    {"draw_locked_level_box", &draw_locked_level_box},  // 66
    {"draw_time_trial_stage_choice", &draw_time_trial_stage_choice}, // 67
    {"draw_time_trial_best_times_page", &draw_time_trial_best_times_page}, // 68
    {"draw_time_trial_results", &draw_time_trial_results_step},  // 69
    {"draw_stage_results", &draw_stage_results},         // 70
    {"draw_kind_model", &draw_kind_model_step},         // 71
    {"draw_car_carousel", &draw_car_carousel_step},     // 72
    {"draw_shown_car", &draw_shown_car_step},           // 73
    {"forget_carousel_pictures", &forget_carousel_pictures_step},  // 74
    {"draw_service_area_panels", &draw_service_area_panels_step}, // 75
    {"draw_inspection_frame", &draw_inspection_frame_step}, // 76
    {"draw_list_frame", &draw_list_frame_step},         // 77
    {"set_rows_caption", &set_rows_caption_step},        // 78
    {"draw_class_stage_results", &draw_class_stage_results_step}, // 79
    {"draw_overall_stage_results", &draw_overall_stage_results_step}, // 80
    {"draw_class_rally_results", &draw_class_rally_results_step}, // 81
    {"draw_overall_rally_results", &draw_overall_rally_results_step}, // 82
    {"draw_best_times", &draw_best_times_step},         // 83
    {"draw_class_championship_table", &draw_class_championship_table_step}, // 84
    {"draw_championship_table", &draw_championship_table_step}, // 85
    {"draw_service_area", &draw_service_area_step}, // 86
    {"draw_best_class_scores", &draw_best_class_scores_step}, // 87
    {"draw_best_overall_scores", &draw_best_overall_scores_step}, // 88
    {"do_nothing", &do_nothing_step},                    // 89
    {"draw_start_message_box", &draw_start_message_box_step}, // 90
};

// Takes the step column out of the rows into an array of its own, the form the interpreter
// accepts. Because it is derived, names and steps cannot drift apart: row 25 gives both the name
// "draw_locked_box" and the step at index 25.
constexpr OpcodeSteps opcode_steps_of_rows() {
    OpcodeSteps steps{};
    // The array starts with null steps and the loop visits all 91 indices, so each entry gets the
    // pointer of the row with the same number.
    for (std::size_t n = 0; n < opcode_count; ++n) steps[n] = opcode_rows[n].step;
    return steps;
}

// Built while compiling, so the table is ready before any code runs and does not depend on the
// order in which other files' static objects are set up.
constexpr OpcodeSteps opcode_step_table = opcode_steps_of_rows();

}  // namespace

// Hands out the table by reference. It is constant and has static lifetime, so a caller may keep
// the reference but cannot replace a step through it; to run other steps, a caller gives its own
// array to run_fn_list_with.
const OpcodeSteps& opcode_steps() {
    return opcode_step_table;
}

// Gives the row's name, for example "draw_start_message_box" for 90, the last opcode.
std::string_view opcode_name(std::uint8_t opcode) {
    // A byte can hold 0..255 but the table ends at 90, so 91 and above take the panic path. The
    // test has to come before the index below, which does no check of its own.
    if (opcode >= opcode_count) panic(fmt::format("an opcode past the 91: {}", opcode));
    return opcode_rows[opcode].name;
}

}  // namespace zelk::screens
