// The actions that choose what is raced and show what was raced: the stage pages and the stage
// choice, the results rows, the stage details, a player's car, the arcade and its levels, the
// start of an event, the replay of the race just run, the rally results, the championship
// standings and the lobby's entries.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t rows_of_90_limit = 81;
inline constexpr std::uint32_t replay_refusal_wait_ms = 500;
inline constexpr std::uint8_t stage_details_loop_id = 83, time_trial_stage_details_loop_id = 79,
                              car_specs_display_loop_id = 16;

// constant 0 back, 1 forwards.
Status stage_page(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// constant 0 the group flipped, 1 / 2 the stage within the group on / back, 3 / 4 the stage
// number on / back; a failed stage-table step puts the field back.
Status stage_field(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// constant 0 / 1 ten rows back / on, 2 / 3 the same within 90 rows.
Status stage_rows(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status view_stage_details(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status player_car_specs(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status start_arcade(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status arcade_level(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status start_event_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// constant: the play-back mode (1 item A, 3 item B, 2 item C).
Status replay_item(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status rally_results(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status championship_standings(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// constant 1 host, 2 join (the lobby in that mode), 0 the network settings entry.
Status network_entry(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

// The car-details display mode of an event's time-trial byte and the cheat bits.
std::uint8_t car_specs_mode(std::uint8_t time_trial, std::uint32_t cheat_bits);

}  // namespace zelk::menu
