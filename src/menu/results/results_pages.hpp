// The results pages' data: the class leader's and the overall leader's time the gaps count from,
// one page of ten places of the rally standings (or of the championship history) in place order,
// the lines a page draws (name, place, time, flag and badge), and the time text of a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/standings/standings_tables.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::results {

inline constexpr std::string_view end_mark_past = "table A's end mark past its entries";
inline constexpr std::string_view list_without_end = "a list without its end in 0x400 entries";
inline constexpr std::string_view ranked_without_end = "a ranked list without its end in 0x400 entries";
inline constexpr std::string_view name_past_entry = "a name past its entry";
inline constexpr std::uint32_t seriously_buggered = 0x8070A982;
inline constexpr std::uint32_t no_time = 3'600'000, retired_time = 3'600'010;
inline constexpr std::size_t page_rows = 10, longest_name = 64;

// The class's leader in the rally standings (in place order): the first entry of the class, or
// the end-mark entry that follows the last walked one. Its `total` when asked, else its `time`.
Result<std::int32_t> class_leader_time(Owners& owners, std::int32_t standing_class, bool total);
// The overall leader: the first entry outside class 0.
Result<std::int32_t> overall_leader_time(Owners& owners, bool stage_time);

// One page of places from `page_start` of a table, ten at most: a page of the rally standings
// (every class, or the selected class only) or of the championship history. A place the table
// does not hold ends the page there: the places before it are the page (the last page of a class
// is often short). The table is never read past its end mark or 1,024 entries.
struct PageChoice {
    StandingsTable table = StandingsTable::Timed;
    bool class_only = false;
    std::int32_t selected_class = 0;
};
struct PageEntry {
    std::vector<std::uint8_t> bytes;
    std::int32_t player = 0;
};
Result<std::vector<PageEntry>> page_entries(Owners& owners, const PageChoice& choice, std::uint32_t page_start);

// A drawn row of the rally standings.
struct ResultsLine {
    std::string name;
    std::uint32_t place = 0, time = 0;
    std::int32_t nationality = 0, car_number = 0;
    bool highlighted = false, has_time = false, retired = false;
};
Result<std::vector<ResultsLine>> results_lines(const std::vector<PageEntry>& entries, bool stage_time);

// MM:SS.hh, with HH: in front when asked or from 360,000 hundredths on.
std::string results_time_text(std::uint32_t hundredths, bool hours);
// A car's badge glyph: 68 + the car number, with 24 and 25 exchanged.
std::uint32_t car_badge(std::int32_t car_number);

}  // namespace zelk::menu::results
