// The service and inspection rounds between an event's stages: each player's car through the
// service area screen and its repairs, and the scrutineers' inspection of every car still
// running; a car that fails (damage at or above a limit on an item not chosen for repair) puts
// its player out of the section. The pauses and fades are measured on the game clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "game_data/event_steps.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t service_seconds = 2700;
inline constexpr std::uint32_t dark_fade = 238, fade_span = 500;
inline constexpr std::uint32_t repair_step_ms = 5, repair_pause_ms = 500, repairs_wait_ms = 1000;
inline constexpr std::uint32_t inspection_second_wait = 1250;
inline constexpr std::string_view no_current_player_write = "no current player object: the original writes through null";
inline constexpr std::string_view current_player_missing = "a current player past 3 or missing";
inline constexpr std::string_view players_off = "a player count of 0 or past 4";

// How the repairs reach the service screen: the game clock, one frame of the screen, frames for
// some milliseconds (a key ends them), and the window's last key taken (true: one was pressed).
struct ServiceScreenDriver {
    std::function<std::uint32_t()> now;
    std::function<Status()> draw_frame;
    std::function<Status(std::uint32_t ms)> wait;
    std::function<bool()> take_key;
};

// What the rounds reach besides the stores: the waits, menu frames and loops of the event steps,
// the fade frame (the screen under the state store's `fade_level`), the service screen and the
// flow's leave code.
struct RoundOps {
    event_steps::EventStepOps steps;
    std::function<Status()> draw_fade_frame;
    ServiceScreenDriver driver;
    std::function<std::uint8_t()> leave_code;
};

// The service screen driver's frames for `ms` milliseconds of its clock, a key ending them early.
Status show_service_frames(const ServiceScreenDriver& driver, std::uint32_t ms);

}  // namespace zelk::menu

namespace zelk::menu::state_store {

// From the fade's start until 500 ms have passed, a fade frame each turn with `fade_level` going
// from 238 to 0 (in) or 0 to 238 (out) in steps of 5 ms.
Status fade(Owners& owners, const RoundOps& ops, bool in);
// The current player's inspected items (2..5, 7..14) marked 1 where the damage is at its limit,
// then the marks' end word (-1).
Status mark_inspection(Owners& owners);
// The current player's inspection: 100 less the penalties of the items at their limits that were
// not chosen for repair (a sum past 100 scores 0), kept as the inspection score.
std::uint32_t inspect_current_player(Owners& owners);
// The chosen repairs carried out one by one on the service screen, then the set-up changes.
Status carry_out_repairs(Owners& owners, const ServiceScreenDriver& driver);

}  // namespace zelk::menu::state_store

namespace zelk::menu::standings_steps {

// Step kind 43: every car taking part inspected; a failed player sees the inspection screen.
Status inspection_round(Owners& owners, const RoundOps& ops);
// Step kind 62: each player in turn through the service area and its repairs.
Status service_round(Owners& owners, const RoundOps& ops);

}  // namespace zelk::menu::standings_steps
