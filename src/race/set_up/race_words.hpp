// Where the race's set-up reads and writes besides the race settings' own words: the race set-up
// tables record's arcade words (the set-up record's byte positions) and the car block fields the
// set-up steps write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/race_cells.hpp"


namespace zelk::race::words {

// The race set-up tables record (race::SetupRecord): the arcade's tables and the start grid's words.
namespace setup {
inline constexpr std::size_t time_percentages = setup_cell::time_percentages;  // 36 words
inline constexpr std::size_t arcade_positions = 2216;  // 90 words, the per-start spacing words
inline constexpr std::size_t time_factors = setup_cell::time_factors;  // 23 f32
inline constexpr std::size_t car_types = 2680;         // the start table: a car number per start
inline constexpr std::size_t last_placed = 3044;
inline constexpr std::size_t pace_last = 3048;   // f32 A
inline constexpr std::size_t pace_first = 3052;  // f32 B
inline constexpr std::size_t pace_given = 3056;
inline constexpr std::size_t speed_given = 3060;
inline constexpr std::size_t start_count = setup_cell::arcade_car_count;  // N
inline constexpr std::size_t start_position = 3072;  // M
inline constexpr std::size_t best_position = 3076;   // K
inline constexpr std::size_t first_placed = 3080;    // two words
inline constexpr std::size_t first_offsets = 3088;   // two words
inline constexpr std::size_t escape_distance = 3096;
inline constexpr std::size_t placing_distance = 3100;
inline constexpr std::size_t gap_span = 3104;
// Race table pieces by number.
inline constexpr std::size_t piece_car_count = 0;
inline constexpr std::size_t piece_best_position = 1;
inline constexpr std::size_t piece_rally_a = 2;
inline constexpr std::size_t piece_rally_b = 3;
inline constexpr std::size_t piece_late_starts = 10;
inline constexpr std::size_t piece_spacing = 12;
inline constexpr std::size_t piece_ranking = 30;
}  // namespace setup

}  // namespace zelk::race::words

// Car block fields of the set-up (byte positions in the Car block).
namespace zelk::race::car_field {
inline constexpr std::size_t slot_flag = 0;
inline constexpr std::size_t slot_value = 4;
inline constexpr std::size_t run_state = 8;
inline constexpr std::size_t run_state_next = 12;
inline constexpr std::size_t brake_balance = 44;
inline constexpr std::size_t model = 48;
inline constexpr std::size_t gearing = 52;
inline constexpr std::size_t ride_height = 56;
inline constexpr std::size_t stiffness = 60;
inline constexpr std::size_t strength = 64;
inline constexpr std::size_t front_end_value = 112;
inline constexpr std::size_t time_left = 116;
inline constexpr std::size_t progress_a = 124;
inline constexpr std::size_t progress = 128;
inline constexpr std::size_t progress_b = 132;
inline constexpr std::size_t finish_count = 144;
inline constexpr std::size_t word_160 = 160;
inline constexpr std::size_t running_max = 1348;
inline constexpr std::size_t progress_within = 1388;
inline constexpr std::size_t gap_ahead = 1392;
inline constexpr std::size_t gap_behind = 1396;
inline constexpr std::size_t smooth_ahead = 1400;
inline constexpr std::size_t smooth_behind = 1404;
inline constexpr std::size_t grid_position = 1436;
inline constexpr std::size_t cars_behind = 1440;
inline constexpr std::size_t kept_cars = 1444;     // two words
inline constexpr std::size_t placed_starts = 1452;  // ahead, behind
inline constexpr std::size_t kept_gap = 1460;
inline constexpr std::size_t pace_bias = 1464;  // f32
inline constexpr std::size_t bot_pace = 1468;   // f32
inline constexpr std::size_t word_1476 = 1476;
inline constexpr std::size_t state_word = 1480;
inline constexpr std::size_t message_slots = 1908;  // five words
inline constexpr std::size_t spacing_word = 2060;
inline constexpr std::size_t start_word = 2068;
inline constexpr std::size_t arcade_grid = 2076;
inline constexpr std::size_t grid_set = 3385;  // byte
inline constexpr std::size_t byte_3391 = 3391;
inline constexpr std::size_t gearbox_kind = 3392;
inline constexpr std::size_t driver = 3394;
inline constexpr std::size_t word_72 = 72;
inline constexpr std::size_t orientation = 152;
inline constexpr std::size_t velocity = 312;
inline constexpr std::size_t heading_velocity = 324;
}  // namespace zelk::race::car_field
