/*
 * Reads the standings for the results pages and formats what they show. Each reader hands
 * `walk_entries` a step that runs under the table's lock and leaves its finding or its refusal in
 * local variables, which are looked at once the walk is over. `page_entries` copies the matching
 * records out, so `results_lines` can work on them without the lock. The time text and the badge
 * number are plain arithmetic on one value.
 */
#include "menu/results/results_pages.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "owners/access.hpp"

namespace zelk::menu::results {
namespace {

namespace tf = standings::timed_field;
constexpr std::size_t walk_limit = 1024;

// The walk over the live entries under the table's lock: `step` is told each entry and whether
// the entry after it is an end mark (for the last entry, the trailing end word), and answers
// whether the walk ends there.
template <typename Step>
Status walk_entries(Owners& owners, StandingsTable table, Step&& step) {
    return standings::table_of(owners, table).with_records([&](const saves::TableRecords& rows) {
        const std::size_t name_at = standings::name_entry_at(table);
        for (std::size_t i = 0; i < rows.count && i < walk_limit; ++i) {
            const bool last = i + 1 == rows.count;
            // An entry is an end mark when its name field is -1. The last entry has no successor
            // to look at, so the table's trailing word is tested instead.
            const bool end_follows = last ? rows.end_word == -1 : standings::field(rows, i + 1, name_at) == -1;
            if (step(rows, i, last, end_follows)) return;
        }
        // No step ended the walk, or the table is empty: one more call with an index no row has.
        // Each step must therefore test `i` before it reads a field.
        step(rows, walk_limit, true, false);
    });
}

}  // namespace

Result<std::int32_t> class_leader_time(Owners& owners, std::int32_t standing_class, bool total) {
    const std::size_t at = total ? tf::total : tf::time;
    std::optional<std::int32_t> found;
    std::optional<std::string> refused;
    ZELK_TRY(walk_entries(owners, StandingsTable::Timed, [&](const saves::TableRecords& rows, std::size_t i, bool last,
                                                              bool) {
        // Comes before any field is read, as the closing call of the walk passes 1,024 as the
        // index.
        if (i >= walk_limit || i >= rows.count) {
            refused = std::string(list_without_end);
            return true;
        }
        if (standings::field(rows, i, tf::standing_class) == standing_class) {
            found = standings::field(rows, i, at);
            return true;
        }
        if (last) {
            refused = std::string(end_mark_past);
            return true;
        }
        // The end mark follows and the class was not met, so the time is taken from the end-mark
        // entry itself. This is tested after `last`, since entry `i + 1` exists only when `i` is
        // not the last.
        if (standings::field(rows, i + 1, tf::name_entry) == -1) {
            found = standings::field(rows, i + 1, at);
            return true;
        }
        return false;
    }));
    if (refused) return Error::bad_input(*refused);
    // Each way out of the walk sets `found` or `refused`, so a value is present here.
    return *found;
}

Result<std::int32_t> overall_leader_time(Owners& owners, bool stage_time) {
    std::optional<std::int32_t> found;
    std::optional<Error> refused;
    ZELK_TRY(walk_entries(owners, StandingsTable::Timed, [&](const saves::TableRecords& rows, std::size_t i, bool,
                                                              bool end_follows) {
        if (i >= walk_limit || i >= rows.count) {
            refused = Error::bad_input(std::string(ranked_without_end));
            return true;
        }
        // The entries are in place order, so the first one outside class 0 has the best place of
        // them.
        if (standings::field(rows, i, tf::standing_class) != 0) {
            found = standings::field(rows, i, stage_time ? tf::time : tf::total);
            return true;
        }
        // The list ended with nothing but class 0 entries, which is reported as a fatal error and
        // not as bad input.
        if (end_follows) {
            refused = Error::fatal(seriously_buggered, "Seriously buggered");
            return true;
        }
        return false;
    }));
    if (refused) return *refused;
    return *found;
}

Result<std::vector<PageEntry>> page_entries(Owners& owners, const PageChoice& choice, std::uint32_t page_start) {
    std::vector<PageEntry> page;
    const std::size_t place_at = standings::place_at(choice.table), class_at = standings::class_at(choice.table);
    for (std::size_t row = 0; row < page_rows; ++row) {
        // Entries are found by their place field and not by their position, with a new walk for
        // each row. A `page_start` of 11 seeks the places 11 to 20.
        const auto sought = static_cast<std::int32_t>(page_start + row);
        std::optional<PageEntry> found;
        bool endless = false;
        ZELK_TRY(walk_entries(owners, choice.table, [&](const saves::TableRecords& rows, std::size_t i, bool,
                                                       bool end_follows) {
            if (i >= walk_limit || i >= rows.count) {
                // Tells a table without an end mark, which is an error, from a place that is
                // merely not held, which ends the page.
                endless = i >= walk_limit;
                return true;
            }
            const bool matches = standings::field(rows, i, place_at) == sought &&
                                 (!choice.class_only || standings::field(rows, i, class_at) == choice.selected_class);
            if (matches) {
                const auto bytes = rows.record(i);
                // Copied here because the record may only be read while the walk holds the lock.
                found = PageEntry{std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                  standings::player_of(choice.table, rows, i)};
                return true;
            }
            // Stops at the end mark with `found` still empty.
            return end_follows;
        }));
        if (endless) return Error::bad_input(std::string(ranked_without_end));
        if (!found) break;  // the page ends at the first place the table does not hold
        page.push_back(std::move(*found));
    }
    return page;
}

Result<std::vector<ResultsLine>> results_lines(const std::vector<PageEntry>& entries, bool stage_time) {
    std::vector<ResultsLine> lines;
    for (const PageEntry& entry : entries) {
        // Copies the four bytes, since a byte vector promises no alignment for a 32-bit read. The
        // offsets are those of the timed table, so the entries must come from it.
        const auto word = [&](std::size_t at) {
            std::int32_t value = 0;
            std::memcpy(&value, entry.bytes.data() + at, 4);
            return value;
        };
        const auto name_begin = entry.bytes.begin() + static_cast<std::ptrdiff_t>(tf::name);
        const auto nul = std::find(name_begin, entry.bytes.end(), std::uint8_t{0});
        // A name of 64 bytes passes and one of 65 refuses the whole page.
        if (nul - name_begin > static_cast<std::ptrdiff_t>(longest_name)) return Error::bad_input(std::string(name_past_entry));
        ResultsLine line;
        line.name.assign(name_begin, nul);
        line.place = static_cast<std::uint32_t>(word(tf::place));
        line.time = static_cast<std::uint32_t>(word(stage_time ? tf::time : tf::total));
        line.nationality = word(tf::nationality);
        line.car_number = word(tf::car_number);
        line.highlighted = entry.player > 0;
        line.has_time = word(tf::entry) == 1;
        // Depends on the time chosen above: an entry can be retired by its total and not by its
        // stage time.
        line.retired = line.time == retired_time;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string results_time_text(std::uint32_t hundredths, bool hours) {
    // One hour is 360,000 hundredths. 372,345 gives 1 h, 62 % 60 = 2 min, 3,723 % 60 = 3 s and 45,
    // shown as "01:02:03.45"; 9,876 without hours is "01:38.76".
    const std::uint32_t h = hundredths / 360'000, m = hundredths / 6'000 % 60, s = hundredths / 100 % 60,
                        c = hundredths % 100;
    if (hours || hundredths >= 360'000) return fmt::format("{:02}:{:02}:{:02}.{:02}", h, m, s, c);
    return fmt::format("{:02}:{:02}.{:02}", m, s, c);
}

std::uint32_t car_badge(std::int32_t car_number) {
    // Car 24 gives 93 and car 25 gives 92, while car 7 simply gives 75.
    const std::int32_t shown = car_number == 24 ? 25 : car_number == 25 ? 24 : car_number;
    return static_cast<std::uint32_t>(68 + shown);
}

}  // namespace zelk::menu::results
