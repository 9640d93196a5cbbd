// The event flows' step runner: one step of any of the 81 kinds carried out by its kind from one
// table (menu loops, the race, the players' and drivers' steps, the standings, the screens), and
// a list of steps run in order to its first failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "game_data/event_steps.hpp"
#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow {

inline constexpr std::size_t step_kind_count = 81;
inline constexpr std::uint32_t player_not_found = 0x8070A0A0;
inline constexpr std::string_view player_not_found_text = "Unable to locate player (find1stplayer)";
inline constexpr std::string_view section_past_table = "a record section past the table";
inline constexpr std::string_view player_count_off = "a player count of 0 or past 4";
inline constexpr std::string_view no_local_time = "the system gave no local time";

// The name of a kind (past 80 stops the program).
std::string_view step_name(std::uint8_t kind);

// A pending refusal is returned in place of the step, which does not run; then the flow's
// answerer may answer it; otherwise the step's error, or a plain Ok.
StepResult run_step(FlowContext& flow, const FlowStep& step);
// The step run as it is, whatever answerer the flow has (an answerer's own road to it).
StepResult run_unanswered_step(FlowContext& flow, const FlowStep& step);
// The first count steps in order, to the first that is not Ok; after them all Ok(1) when
// `leave_code` is 1, else Ok(0).
StepResult run_step_list(FlowContext& flow, std::span<const FlowStep> steps, std::size_t count);
// One step of a kind whose only operand is the word at 4.
StepResult run_kind(FlowContext& flow, std::uint8_t kind, std::uint32_t at_4 = 0);
// The leave question's answer (`leave_code`).
std::uint8_t leave_code(FlowContext& flow);
// Item n (from 0) of the in-game options takes a value word and its two flag bytes: items 3 to 6
// are the four players' car pages, which the event steps and the lobby blank and caption by the
// players taking part, whatever menu is on the screen when they run.
Status set_options_item(MenuOwner& menus, std::uint32_t item, const event_steps::ItemValue& value);
// What the game data's event steps need, over the flow's context and world.
event_steps::EventStepOps event_step_ops(FlowContext& flow);

}  // namespace zelk::menu::flow
