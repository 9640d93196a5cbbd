// The actions that run a loop on top of the screen, end the screen or ask its leave question:
// the runs of a loop by id, GoBack, LeaveWithCarry, AskToLeave, FlipYesNo, ShowIntro and
// NewSimulationIfUnlocked.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t refusal_sound = 8;
inline constexpr std::uint32_t locked_simulation_wait_ms = 250;
inline constexpr std::uint8_t new_simulation_loop_id = 36;

// Runs loop `constant` nested in the screen.
Status run_loop_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The graphics page reset before and after loop `constant`.
Status visual_options_loop_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The action's byte kept as the axis being edited, then loop `constant`.
Status axis_open(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The advanced page reset, then loop `constant`.
Status advanced_loop_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

Status nothing(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// `leave_screen` := 1, `event_left` := 0 and the drawing scratch's first word := 0.
Status go_back(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// `leave_screen` := 1 and menu flag 6 := 1.
Status leave_with_carry(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status ask_to_leave(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status flip_yes_no(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The intro films, then as GoBack.
Status show_intro(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// Loop 36 when the simulation is unlocked; else sound 8 and a wait of 250 ms.
Status new_simulation_if_unlocked(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu
