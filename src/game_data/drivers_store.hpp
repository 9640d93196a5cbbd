// The computer drivers who race the championships beside the players: up to 180 records of 148
// bytes behind one borrow-flagged cell, ended by a name entry of -1 (or, with 180 drivers, by the
// end word after the table), and the championship steps over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::driver_field {
inline constexpr std::size_t name_entry = 0;
inline constexpr std::size_t nationality = 4;   // the two numbers of the driver's names line
inline constexpr std::size_t car_number = 8;
inline constexpr std::size_t stage_time = 12;
inline constexpr std::size_t total_time = 16;
inline constexpr std::size_t driver_class = 28;  // 0..3, the class of the driver's slot group
inline constexpr std::size_t cleared = 32;
inline constexpr std::size_t state = 36;  // the driver's entry: 1 still in the event
inline constexpr std::size_t condition = 44;       // twelve words
inline constexpr std::size_t stage_points = 92;    // seven words
inline constexpr std::size_t overall_points = 120;  // seven words
static_assert(overall_points + 28 == driver_record_size);
}  // namespace zelk::driver_field

namespace zelk::drivers_store {

inline constexpr std::uint32_t running = 1;
inline constexpr std::uint32_t retired = 4;
inline constexpr std::uint32_t retired_time = 3'600'010;
inline constexpr std::size_t saved_size = owners::driver_count * driver_record_size;  // 26,640
static_assert(saved_size == 26640);

inline constexpr std::string_view no_end_entry = "the drivers without their end entry";
inline constexpr std::string_view too_few = "fewer than 178 drivers, or fewer than four still running";

// The drivers are slots 0..n-1: n is the first slot from 1 on whose name entry is -1, or 180 when
// the end word after the table is -1.
Result<std::uint32_t> count(Owners& owners);
Bytes to_saved(Owners& owners);
Status from_saved(Owners& owners, std::span<const std::uint8_t> saved);

inline constexpr std::string_view name_entry_far = "a driver whose name entry is far past the table";
inline constexpr std::string_view name_entry_past = "a driver's name entry past the 180";
inline constexpr std::string_view name_too_long = "a driver's name longer than its place";
inline constexpr std::size_t name_room = 32;

// The drivers' names in driver order, each the text of id 1445 + the driver's name entry (as
// Windows-1252 bytes), up to the end entry. Read under the table's shared borrow.
Result<std::vector<std::string>> driver_names(Owners& owners);

// Every driver running with cleared times; every driver's condition 100; points tables (players'
// and drivers') to six words of -1 and a 0.
Status restart_drivers(Owners& owners);
Status reset_condition(Owners& owners);
Status clear_points(Owners& owners);
// A new event of the championship: every driver running with cleared times and cleared word, the
// championship store's running flag 1, and players 3, 2, 1, 0 with kept word 84 and total 0 and
// entry 1.
Status start_event(Owners& owners);

// Reorders the drivers within their groups: 50 swaps in slots 90..139, 30 in 140..169, 10 in
// 170..179, 90 in 0..89, each between the slots that two steps of the random word name.
void shuffle_groups(Owners& owners, std::uint32_t& random);

// The neighbours of a stage's computer results: the computer drivers' times and the event
// flow's step, each an error or nothing.
struct StageSteps {
    std::function<Status()> calc_cpu_times;
    std::function<Status()> flow_step;
};

inline constexpr std::string_view past_walked = "a driver past the walked ones";

// One draw of a driver among the n walked ones: the slot that the next step of the random word
// names (its remainder by 178), or none when that slot is n or past it. A slot past the drivers
// makes `past_walked` the message, unless a message is kept already.
std::optional<std::uint32_t> draw_driver(std::uint32_t& random, std::uint32_t n, std::string& message);

// The computer drivers' results of a stage: eight penalty draws of p mod 3,000 + 18,500 and
// 1 + (w & 3) retirements. Each retirement draws at most `retirement_draws` numbers before it
// gives up with `too_few`. The result is the stage's message: empty, or the first draw's
// `past_walked` (the stage still goes on).
inline constexpr std::uint32_t retirement_draws = 10'000;
Result<std::string> computer_stage(Owners& owners, std::uint32_t& random, const StageSteps& steps);

}  // namespace zelk::drivers_store
