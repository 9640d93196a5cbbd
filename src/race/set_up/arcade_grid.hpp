// The arcade's start grid: of a long field of computer cars only two exist on the course at a
// time, kept near the player. Each game step in the arcade puts the next car of the field ahead
// of a player who pulls away, brings the last car overtaken back behind when a kept car ahead
// escapes, and keeps the player's place in the field, the gaps ahead and behind (with smoothed
// copies) and a pace bias between the two kept cars.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

inline constexpr const char* start_count_past_room = "a start count above 0x58 (the start tables' room)";
inline constexpr const char* start_car_past_eight = "a start table car past the eight blocks";
inline constexpr const char* kept_car_past_eight = "a kept car past the eight blocks";
inline constexpr const char* start_number_past_table =
    "a start number above 0x400 (the table holds 90; the original's check lets 0x400 through)";
inline constexpr const char* line_too_short_for_grid =
    "a racing line too short for the arcade grid: its two cars ahead would stand past the finish";
inline constexpr std::uint32_t start_room = 88;
inline constexpr std::int32_t first_ahead = 80, second_ahead = 40;

// The grid's step; nothing outside the arcade.
Status fill_start_tables(Session& session);
// Places start n into kept slot k (0 or 1) on side j (0 ahead, 1 behind) of the player, `offset`
// checkpoints from the player's progress, moving at `speed`.
Status place_start_car(Session& session, std::uint32_t n, std::uint32_t k, std::uint32_t j, std::int32_t offset,
                       float speed);
// Whether checkpoint p is taken for a new car: near either end of the course or within four
// checkpoints of a racing car among cars 0..3.
bool start_spot_taken(Session& session, std::int32_t p);
// Takes car c out of the race.
Status clear_grid_car(Session& session, std::uint32_t c);
// A missing gap from the other: min(max(P, S - g), S).
std::int32_t grid_gap(Session& session, std::int32_t g);
// One smoothing step of a shown gap toward 330 times the gap (0xFFFFFFFF counting as -1).
std::int32_t smooth_gap(std::int32_t smoothed, std::uint32_t gap);

}  // namespace zelk::race
