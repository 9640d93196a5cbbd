// Ranking a code's best lists into this machine's: each list of ten records takes the code's
// records and this machine's computer records in key order, this machine's players' records in
// the places left, and each place keeps the bytes that do not travel. All on byte runs in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/core/saves/code/best.hpp"

namespace zelk::saves::code {

// A time is the computer's when its player word is 0 and its holder is nobody or a driver (the
// name up to its first 0 byte equal to a driver's name).
bool is_computers_time(std::span<const std::uint8_t> record, TimeLayout layout,
                       const std::vector<std::string>& driver_names);

// The fields that travel with a record, by code: 0..7 the u32 at 4 k, 8 at 64, 9 at 76, 10 at
// 80, 11 at 84, 12 at 88, 13 bytes 92..155.
using Heads = std::vector<std::uint8_t>;

struct ListRule {
    Heads heads;
    std::size_t key_at = 20;
    bool larger_first = false;
    bool key_signed = true;
    bool code_wins_ties = true;
};

// The rules of best-time tables 0..5 and of the rally-time lists.
const ListRule& best_table_rule(std::size_t table);
const ListRule& rally_list_rule();

// Ranks the incoming records (each `record_size` bytes, in the code's order) into list `list`
// of the table, in place. A list of computer's records with nothing coming in stays as it is.
void read_best_section(std::span<std::uint8_t> table, std::size_t record_size, std::size_t list,
                       std::span<const std::span<const std::uint8_t>> incoming, const ListRule& rule,
                       const std::vector<std::string>& driver_names);

inline constexpr std::string_view no_such_best_list = "a best time of a list this game does not have";

// The six best-time tables (the saved tables' images in order) with the code's best times ranked
// in, every list of every table ranked; the refusal text when a best time names a list its table
// does not have (the tables are then part-way and are to be dropped).
std::optional<std::string> rank_best_tables(std::array<std::vector<std::uint8_t>, 6>& tables,
                                            std::span<const BestTimeRow> best_times,
                                            const std::vector<std::string>& driver_names);

}  // namespace zelk::saves::code
