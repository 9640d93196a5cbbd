// The copies between the front end's set-up of the next race and the race's own settings: in at
// the start of a race from the menu, out after it, each copied scalar traced in the game log as its
// bracketed key and its value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::saves {
class TypedTable;
}

namespace zelk::race::settings_copy {

struct DamageField {
    std::string_view name;
    std::size_t record_word;  // of the player car record (an integer)
    std::size_t car_word;     // of the car block (a float)
};
extern const std::array<DamageField, 43> damage_fields;

// Car block words (byte offsets) the copies write.
namespace car {
inline constexpr std::size_t carried = 2 * 4;  // words 2 and 3, one 64-bit value
inline constexpr std::size_t brake_balance = 11 * 4;
inline constexpr std::size_t kind = 12 * 4;
inline constexpr std::size_t gear_ratio = 13 * 4;
inline constexpr std::size_t ride_height = 14 * 4;
inline constexpr std::size_t suspension_stiffness = 15 * 4;
inline constexpr std::size_t steering_sensitivity = 16 * 4;
inline constexpr std::size_t floats = 20 * 4;  // eight floats
inline constexpr std::size_t time = 28 * 4;
inline constexpr std::size_t word_29 = 29 * 4;
inline constexpr std::size_t option_bits = 110 * 4;
inline constexpr std::size_t parts_left = 131 * 4;
inline constexpr std::size_t octant_marks = 238 * 4;  // eight
inline constexpr std::size_t race_float = 337 * 4;
inline constexpr std::size_t arcade_position = 359 * 4;
inline constexpr std::size_t word_370 = 370 * 4;
inline constexpr std::size_t word_371 = 371 * 4;
inline constexpr std::size_t word_515 = 515 * 4;
}  // namespace car

// The front end's car record word holding the camera view its player chose (the copy in makes it
// the car's words 370 and 371).
inline constexpr std::size_t camera_view_record_word = 66;

// A set-up percentage as a car value: 0 below 0, 256 above 99, else the percent scale times p
// rounded to an integer in the thread's rounding mode.
std::int32_t percent_value(std::int32_t percent, float scale);
// The option bits of a player: the word itself unless it is -1, else built from the car record's
// nine flag words 55..63 (16, 8, 1, 256, 4, 32, 64, 2, 128).
std::uint32_t option_bits(std::uint32_t word, const std::array<std::uint32_t, 9>& flags);
// A damage float back as an integer in the thread's rounding mode (0x80000000 for NaN or out of
// range).
std::int32_t damage_back(float value);

// The players whose cars are copied: 1 and 2 always, 3 and 4 by the player count.
std::size_t set_up_players(std::uint32_t player_count);

void trace_value(std::string_view key, std::int32_t value);
void trace_car_settings(Session& session);
void trace_arcade_positions(Session& session);

// Front end to race; the league table from the start entries when the league switch is on.
Status copy_settings_in(Session& session, std::uint32_t mipmapping, saves::TypedTable& start_entries);
// Race to front end; nothing while a replay plays (replay_playing).
void copy_settings_out(Session& session, bool replay_playing);

}  // namespace zelk::race::settings_copy
