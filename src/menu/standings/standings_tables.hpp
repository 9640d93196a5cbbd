// The two standings tables of the best-times store as the results code reads them: the rally
// standings by time (table 5, rows of 156 bytes whose player word is held typed) and the
// championship history with every section's points (table 6, entries of 120 bytes). Each named
// field has one place here. A table is counted up to its end entry (a name entry of -1), copied
// and written back, each under one short lock of the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::menu {

// The championship history and the rally standings, as the standings steps name them.
enum class StandingsTable : std::uint8_t { Timed, Champ };

}  // namespace zelk::menu

namespace zelk::menu::standings {

using saves::champ_table_number;
using saves::timed_table_number;
inline constexpr std::size_t summary_table_number = 0;
inline constexpr std::size_t built_entries = 200;   // the entries a building step sets up
inline constexpr std::size_t count_limit = 1024;

inline constexpr std::string_view no_end_mark = "a standings table without its end entry";
inline constexpr std::string_view too_many_drivers = "more drivers than the standings table holds";
inline constexpr std::string_view player_count_off = "a player count of 0 or past 4";
inline constexpr std::string_view player_unnamed = "a player without a name";
inline constexpr std::string_view name_too_long = "a driver's name past its entry";

// The rally standings' row: the competitor kind and the player's name slot in its first bytes,
// the player word (0 a computer driver, 1..4 a player, -1 none) in the typed reference at 12.
namespace timed_field {
inline constexpr std::size_t is_computer = 0, name_slot_index = 1, name_text_id = 4, name_entry = 8,
                             player = 12, car_number = 16, time = 20, total = 24, standing_class = 28, name = 32,
                             nationality = 64, place = 68, entry = 76;
}
// The championship history's entry: the points of sections 0..5 and their total in each run.
namespace champ_field {
inline constexpr std::size_t name = 0, name_entry = 32, player = 36, nationality = 40, car_number = 44,
                             standing_class = 48, total = 52, overall_points = 56, stage_points = 84, place = 112,
                             status = 116;
}
inline constexpr std::size_t name_room = 32;
inline constexpr std::size_t points_words = 7;  // sections 0..5, then the total

saves::TypedTable& table_of(Owners& owners, StandingsTable table);

// A table's entries as the steps work on them: a copy taken under the table's lock.
using Entries = saves::TableRecords;

std::int32_t field(const Entries& entries, std::size_t n, std::size_t at);
void set_field(Entries& entries, std::size_t n, std::size_t at, std::int32_t value);
// The player word of an entry of either table, and the fields both tables have.
std::int32_t player_of(StandingsTable table, const Entries& entries, std::size_t n);
void set_timed_player(Entries& entries, std::size_t n, std::int32_t player);
std::size_t class_at(StandingsTable table);
std::size_t place_at(StandingsTable table);
std::size_t name_entry_at(StandingsTable table);
// A name into an entry's 32 bytes: the text and its NUL; a longer text keeps its first 31 bytes.
void put_name(Entries& entries, std::size_t n, std::size_t at, std::string_view name);

// The entries before the end mark: the smallest n of 1..1024 whose entry has name entry -1
// (the end word standing for entry n when the table holds n entries).
Result<std::uint32_t> count_entries(saves::TypedTable& table);
Result<std::uint32_t> count_a(saves::BestTimesStore& holder);
Result<std::uint32_t> count_b(saves::BestTimesStore& holder);
// A copy of the counted entries (the count under its own lock, then the copy under another).
Result<Entries> copy_entries(saves::TypedTable& table);
Result<Entries> copy_a(saves::BestTimesStore& holder);
Result<Entries> copy_b(saves::BestTimesStore& holder);
// The copy written over the entries it was taken from, under one lock.
Status write_back(saves::TypedTable& table, const Entries& copy);

// The counted entries of the rally standings in the game's own 160-byte form (forty words: the
// kind bytes, name text id, name entry, player, nationality, car number, time, total, class, the
// 32-byte name, a kept word, place, a kept word, entry, then words the results code keeps), as
// the search for the first player reads them.
inline constexpr std::size_t game_entry_size = 160;
Result<std::vector<std::uint8_t>> game_entries(Owners& owners);

// One computer driver as the building steps take it from the drivers store.
struct DriverListEntry {
    std::array<std::int32_t, points_words> overall_points{}, stage_points{};
    std::int32_t name_entry = 0, driver_class = 0, time = 0, total = 0, nationality = 0, car_number = 0, entry = 0;
};
// The drivers in store order up to their end ("the drivers without their end entry").
Result<std::vector<DriverListEntry>> driver_list(Owners& owners);

// The entries the players take, by class 0..3 in four passes, each class counting down from its
// start entry in player order; a class outside 0..3 takes none.
using StartEntries = std::array<std::uint32_t, 4>;
inline constexpr StartEntries timed_start_entries{89, 139, 169, 179};
inline constexpr StartEntries champ_start_entries{89, 119, 169, 179};
std::vector<std::pair<std::uint32_t, std::uint32_t>> player_slots(const std::vector<std::int32_t>& classes,
                                                                    const StartEntries& starts);

}  // namespace zelk::menu::standings
