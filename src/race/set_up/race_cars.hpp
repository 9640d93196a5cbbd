// The cars of a coming race set up from the race variables: every car's defaults, the
// players' choices, the two-player fix-up, the automatic set-up of a car for its course and the
// strength word of a player's car; with the trace lines the set-up writes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_projections.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::race_cars {

inline constexpr const char* setup_index_outside = "stage 0x14: the set-up index runs outside";
inline constexpr const char* past_auto_setups = "the auto set-ups";

// The players whose slots are copied: the player count taken as 2 below 3 and 4 above 4.
std::uint32_t copied_players(std::uint32_t player_count);

// The 25-entry default list of one car.
std::array<fields::ResetEntry, fields::race_start_entry_count> car_default_list(std::uint32_t car,
                                                                                std::uint32_t car_count,
                                                                                std::uint32_t first_time);
// Every car place's car set to its default list, then each car's model from the player cars.
Status apply_car_defaults(Session& session);
// Two players where one car does not run: that car sits the race out.
void settle_two_player_cars(Session& session);
// The player slots into car blocks 0 .. copied_players - 1.
void copy_player_slots(Session& session);
// The automatic set-up of one car for the track, from the race's auto set-up table.
Status auto_setup(Session& session, physics::CarRef car);
// The strength word of player 0..3's car (a player above 3 is fatal).
std::int32_t player_level_word(Session& session, std::uint32_t player);

// Trace lines: one number; a label, a number and a second label.
void log_number(std::int32_t value);
void log_labelled(std::string_view label, std::int32_t value, std::string_view after);
// Pieces of a trace line: a label then a number, the line left open unless `end`.
void log_piece(std::string_view label);
void log_value(std::int32_t value, bool end = false);

}  // namespace zelk::race::race_cars
