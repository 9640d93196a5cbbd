// The pieces the single rally's and the time trial's rounds are made of: the leave variables as
// the flows read them, the car choice of the players, the review, the races at once or in turn
// and the time trial's best-time checks. Each gives Ok(1) to leave and Ok(0) to go on, except
// where said.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow {

// The Ok values of the pieces: go on, or leave.
inline constexpr std::uint8_t go_on = 0;
constexpr bool is_leave(std::uint8_t value) { return value == 1; }

inline constexpr std::uint32_t third_player_time = 3'601'000;
inline constexpr std::uint32_t fourth_player_time = 3'602'000;

// The leave variables: `backed_out`, `leave_confirmed`, `asked_to_leave` and `left_by_back`.
std::uint8_t backed_out(FlowContext& flow);
std::uint8_t leave_confirmed(FlowContext& flow);
std::uint8_t asked_to_leave(FlowContext& flow);
std::uint8_t left_by_back(FlowContext& flow);
void set_leave_confirmed(FlowContext& flow, std::uint8_t value);

// `current_player` := n, a player's `time` and `entry`, and a car's `overbits` (car from 0).
void set_current_player(FlowContext& flow, std::uint32_t n);
void set_player_time(FlowContext& flow, std::uint32_t n, std::uint32_t time);
std::uint32_t car_overbits(FlowContext& flow, std::uint32_t car);
// Whether the car's race ended by the race's own rules short of the finish (broken down, out of
// time): its first run word 0 and the second 2, where a race the player left holds -1 there.
bool stopped_by_the_race(FlowContext& flow, std::uint32_t car);
void set_car_overbits(FlowContext& flow, std::uint32_t car, std::uint32_t overbits);
// A player out of the event: `time` 3,600,000 and `entry` 6.
void give_up_player(FlowContext& flow, std::uint32_t n);

// `leave_code` is 1.
bool left_to_menu(FlowContext& flow);
// The step, then Ok(1) when `leave_code` is 1 or `leave_confirmed` is 1.
StepResult run_step_then_check_leave(FlowContext& flow, std::uint8_t kind);
// `left_event` := 1, `leave_confirmed` and `asked_to_leave` := 0, then step 52's result.
StepResult leave_event(FlowContext& flow);
// Step 56 for each of the four players in turn.
StepResult reset_all_players(FlowContext& flow);
// The carry of a car choice that is not fixed: 5 with the Unlock Cars cheat, else 0 when the
// flow store's car choice mode is 1, else 1.
std::uint8_t free_car_carry(FlowContext& flow);
// The car choice of players 0 .. count-1; the forced players (none, one or two) take car carry 1
// after their choice. Ok(1) as soon as one backs out.
StepResult choose_cars(FlowContext& flow, std::uint32_t count, bool fixed, std::initializer_list<std::uint32_t> forced);
// Step 53 with count (show count) or step 52, then the review loop; Ok(1) on a leave.
StepResult review_rally(FlowContext& flow, bool show_count, std::uint32_t count, bool check);
// One race of every player at once; Ok(1) when car 1's or car 2's `overbits` is not 0.
StepResult race_all_at_once(FlowContext& flow, std::uint8_t mode);
// The players' races one after another: Ok(1) when some car ended not 0, Ok(2) when one ended 1
// (every player gave up and the scene was reloaded), else Ok(0).
StepResult race_in_turn(FlowContext& flow, std::uint32_t count, std::uint8_t mode, bool reset_each);
// The split screen's race of three or four; Ok(1) when one of their cars ended not 0.
StepResult race_split_screen(FlowContext& flow, std::uint32_t count);
// A time trial of two: the event set up for event type t, then the two cars chosen.
StepResult set_up_time_trial_pair(FlowContext& flow, std::uint32_t event_type);
// The best times shown when one is new; Ok(1) when the screen was left.
StepResult show_best_times_if_new(FlowContext& flow);
// Step 69 for players 0 and 1.
StepResult time_trial_holders_of_pair(FlowContext& flow);
// Step 70 (and 72 on a new best time) for player `first`, and for player 1 after player 0.
StepResult check_best_times_of_pair(FlowContext& flow, std::uint32_t first);

// Steps 0, 5 and 6: a new event.
StepResult new_event_steps(FlowContext& flow);
// The event's words of the set-up: `player_count`, `event_type`.
void set_arrangement(FlowContext& flow, std::uint32_t player_count, std::uint32_t event_type);
// The time trial's `event_family` 1 and `event_mode` 3.
void set_time_trial_family(FlowContext& flow);
// Words 5 and 6 of the result records of the first `players` players := 0.
void clear_result_figures(FlowContext& flow, std::uint32_t players);

}  // namespace zelk::menu::flow
