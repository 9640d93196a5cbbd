// The records of the four local players: 652 bytes each in the layout that saved games, the old
// options file and the options document share, each behind its player cell's borrow flag. The
// event store's player_count and current_player say who takes part and whom a page concerns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::player_field {
inline constexpr std::size_t nationality = 4;
inline constexpr std::size_t car_number = 8;
inline constexpr std::size_t view = 12;
inline constexpr std::size_t second_view = 16;
inline constexpr std::size_t name_slot = 24;
inline constexpr std::size_t key_scan_codes = 28;  // twelve bytes
inline constexpr std::size_t race_number = 40;
inline constexpr std::size_t controller = 44;
inline constexpr std::size_t gearing = 48;  // 0..2
inline constexpr std::size_t sensitivity_level = 52;
inline constexpr std::size_t pedal_axis_codes = 56;  // four bytes
inline constexpr std::size_t controller_mode = 56;    // the first of them as a word
// The details panel's words are the settings its rows step, on the rows' own lines: the team
// (0..6) the view, the level (0..5) the second view, the line of text (394 + it) the co-driver's
// voice and the rating (0..100, its knob 2 pixels a step) the controller sensitivity.
inline constexpr std::size_t team = view;
inline constexpr std::size_t level = second_view;
inline constexpr std::size_t codriver_sex = 340;
inline constexpr std::size_t detail_line = codriver_sex;
inline constexpr std::size_t rating = 640;
inline constexpr std::size_t kept_unread_84 = 132;
inline constexpr std::size_t time = 136;
inline constexpr std::size_t total = 140;
inline constexpr std::size_t player_class = 144;
inline constexpr std::size_t figure = 148;
inline constexpr std::size_t stage_points = 152;    // seven words
inline constexpr std::size_t overall_points = 180;  // seven words
inline constexpr std::size_t entry = 208;
inline constexpr std::size_t damage = 212;  // fourteen words
inline constexpr std::size_t setup_tyre = 268;
inline constexpr std::size_t setup_brake_balance = 272;
inline constexpr std::size_t setup_ride_height = 276;
inline constexpr std::size_t setup_suspension_stiffness = 280;
inline constexpr std::size_t setup_steering_sensitivity = 284;
inline constexpr std::size_t setup_gear_ratio = 288;
inline constexpr std::size_t name_copy = 292;
// The player's places: within its class and overall, in the championship history (b) and in
// the rally standings (a).
inline constexpr std::size_t number_standings_b = 324;
inline constexpr std::size_t number_all_b = 328;
inline constexpr std::size_t number_standings_a = 332;
inline constexpr std::size_t number_all_a = 336;
inline constexpr std::size_t metric_units = 376;
inline constexpr std::size_t parts_wear = 380;  // 31 words, then tyre_wear's 5
inline constexpr std::size_t tyre_wear = 504;
inline constexpr std::size_t best_line_checkpoint_times = 524;
inline constexpr std::size_t impact_marks = 588;  // eight floats
inline constexpr std::size_t state_flags = 632;
inline constexpr std::size_t controller_sensitivity = 640;
inline constexpr std::size_t hud_bits = 644;
inline constexpr std::size_t service_spent = 648;
static_assert(service_spent + 4 == owners::player_record_size);
static_assert(rating == controller_sensitivity);
}  // namespace zelk::player_field

namespace zelk::players_store {

inline constexpr std::uint32_t time_out = 3'600'000;  // the time of a player not running
inline constexpr std::uint32_t entry_running = 1;
inline constexpr std::uint32_t entry_out = 2;
inline constexpr std::uint32_t entry_stood_down = 6;

// The players' names area (128 bytes) and the four records.
inline constexpr std::size_t snapshot_size = 128 + 4 * owners::player_record_size;
using PlayersSnapshot = Image<snapshot_size>;
static_assert(snapshot_size == 2736);

// The saved-game image's place of player n's record.
inline constexpr std::size_t saved_players_at = 76;
inline constexpr std::size_t saved_game_size = 32768;

// A player past 3 is a fatal bounds stop.
PlayerRecord record(Owners& owners, std::uint32_t n);
void set_record(Owners& owners, std::uint32_t n, const PlayerRecord& bytes);
PlayersSnapshot snapshot(Owners& owners);
void restore(Owners& owners, const PlayersSnapshot& snapshot);

// For n = 0..3: name_slot n + 1 and name_copy the names store's entry n.
void number_players(Owners& owners);
// The players taking part get time 0, figure 0 and entry 1 ("a player count of 0 or past 4").
Status enter_players(Owners& owners);
// The players taking part: a running player's total grows by its time; any other player gets
// time and total 3,600,000.
Status add_stage_times(Owners& owners);
// All four players out of the event: time 3,600,000, entry 6.
void stand_down_players(Owners& owners);
void reset_hud_bits(Owners& owners);
// Player 1's units word (its record's word at 376) into the texts' first global word, where the
// screens' units and the arcade's texts read it.
void units_word_to_texts(Owners& owners);
// The current player's damage, wear and impact marks zeroed and state_flags -1 ("no current
// player object: the original writes through null" without one).
Status clear_current_player_tables(Owners& owners);
void clear_player_tables(Owners& owners, std::uint32_t n);
// The four players made ready for a championship: the championship store's running flag 1, and
// for each player in turn (its player index word) kept word 84 and total 0, entry 1, its tables
// cleared, and, unless the event starts in mode 3, the car set-up's defaults (tyre 3, brake
// balance 50, ride height 70, suspension 30, the controller's steering, gear ratio 2).
void prepare_championship(Owners& owners);
void mark_entered(Owners& owners, std::uint32_t n);
void reset_second_view(Owners& owners, std::uint32_t n);

// The machine settings (bytes 28..39, 44..123 and 376..379 of each record) written into a
// saved-game image at 76 + 652 * n, so a loaded game keeps this machine's keys and controls.
Status keep_machine_settings(Owners& owners, std::span<std::uint8_t> saved_game);

// Whether the fields that later steps index tables and texts by (nationality, car, views, race
// number, controller, gearing, sensitivity, force-feedback strength, the preference switches) lie within the
// ranges the player pages step them in: a record from another machine may hold anything.
bool record_in_ranges(const PlayerRecord& record);

// Whether a race hot key counts as pressed: kinds 0..3 and 5 are F1..F4 and F5, kind 4 entry
// `index` of F12, F8, F7, F10, F9, F6, F11. A key counts when down, or when its number-row twin is
// down and no player's key codes hold that twin. `keys` has one byte a scan code, non-zero down.
bool hot_key_down(Owners& owners, std::span<const std::uint8_t> keys, std::uint32_t kind, std::uint32_t index);

}  // namespace zelk::players_store
