// One stage of an event run from the menus: the event's players put into the race's slots, the
// launch steps run around the race, each racing player's results taken back, the front end brought
// back, the automatic replay saved when asked for, and the program left after "--then quit".
#pragma once

#include <cstdint>

#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::uint32_t unknown_track_code = 0x80739281;
inline constexpr std::uint32_t slot_racing = 2;

// A player's race words into slot n: the car number as the slot's car kind, the HUD bits as the
// slot's option-bits word, the set-up words and the display switches into the slot's car record,
// the controls (`controller` to `strength`) and the whole record kept with the slots.
void put_player(const PlayerRecord& record, StateRecord& state, RaceSlots& slots, std::uint32_t n);

// A player's view of the race into slot n, the part of `put_player` a network race takes as well:
// the HUD bits as the slot's option-bits word, the display switches (the rear mirror among them)
// as the car record's option flags and the camera view as its word 66.
void put_player_view(const PlayerRecord& record, StateRecord& state, std::uint32_t n);

// A player's controls (`controller` to `strength`) into slot n, and the whole record kept with
// the slots, whose key codes the race's input set-up binds: the rest of `put_player` a network
// race takes, so that its own car is driven by its player's keys.
void put_player_controls(const PlayerRecord& record, RaceSlots& slots, std::uint32_t n);

// Each slot's gearbox, the gearing its player chose on the car screen (0 manual, 1 semi-automatic,
// 2 automatic), into the race's gearbox words, which the game-mode set-up gives the cars.
void put_gearboxes(Session& session, const RaceSlots& slots);

// The track's two words from the pack, by the race state's track: entry 0 is compared at once,
// from entry 1 an end mark (-1 at byte 16) ends the search (Fatal 0x80739281 "Unknown Morva
// TrakNum"); none of the 36 entries matching is "a track past the pack".
Result<std::array<std::uint32_t, 2>> track_words(std::span<const std::uint8_t> pack, std::uint32_t track);

// The players the event races: kind 1 its player count within 2..4; kinds 4 and 9, and 14 with
// the word 15 after it, two; any other kind one (the event's current player).
std::uint32_t racing_players(const EventStore& event);

// Runs the stage (mode 3 copies the rally times first; straight_on 1: no front end at once).
Status launch_single_rally(LaunchContext& context, std::uint32_t straight_on, std::uint32_t mode);

}  // namespace zelk::race
