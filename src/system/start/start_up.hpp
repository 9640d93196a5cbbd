// The game thread's life after the owners exist: the start-up steps in their fixed order, each
// announced in the program log, the main loop, and the shut-down steps.
#pragma once

#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::standalone {

// Runs every start-up step, the main loop and the shut-down steps, then returns.
void run_start_up(Owners& owners);

// A failed step: Fatal is logged and reported (returns for a breakpoint code), BadInput ends the
// program with "{what} refused: {why}" and code 1, Recoverable goes to the recovery notice (back
// to the main menu, or with none waiting the end with code 1).
void check_step(std::string_view what, const Error& error);

// Writes "standalone: start calls {step}" to the program log.
void announce_step(std::string_view step);

}  // namespace zelk::standalone

namespace zelk::system {

// The step's own parts, for the start-up sequence and its tests.
void keep_start_time(SystemOwner& system);
void detect_processor(SystemOwner& system);
void read_windows_version(SystemOwner& system);
Status start_game_log(SystemOwner& system);
Status read_command_line(Owners& owners);
// The head of the game log: the start date, the processor, the system, memory and disk space.
void system_report(SystemOwner& system);
// The network's set-up: a language of locale code 2 bounds the most players to 4.
void set_up_network(Owners& owners);

}  // namespace zelk::system
