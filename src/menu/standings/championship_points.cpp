/*
 * Shares out a section's points by the order the championship entries already have, so the table
 * has to be in finishing order before either step is called. Both steps take a copy of the
 * entries, match each entry to a player or a driver, award, add up the totals and write the copy
 * back. The competitors' own records are written as the points are given, the table only at the
 * end. A bad section or an entry without an owner is refused before a point is given.
 */
#include "menu/standings/championship_points.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game_data/drivers_store.hpp"
#include "game_data/players_store.hpp"
#include "logfile/game_log.hpp"
#include "menu/standings/standings_tables.hpp"
#include "owners/access.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::menu {

namespace {

namespace cf = standings::champ_field;
using standings::Entries;

constexpr std::int32_t first_points = 20;

// Whose record an entry's points also go to: player 1..4, or the driver slot of its name entry.
struct Competitor {
    bool player = false;
    // Counts from 0: player 4 is index 3.
    std::uint32_t index = 0;
};

Result<std::vector<Competitor>> competitors_of(Owners& owners, const Entries& entries) {
    std::vector<Competitor> found;
    std::vector<std::int32_t> driver_entries;
    bool drivers_read = false;
    for (std::size_t n = 0; n < entries.count; ++n) {
        // As unsigned, a cleared entry's -1 becomes a huge number and is refused by the same test.
        const auto player = static_cast<std::uint32_t>(standings::field(entries, n, cf::player));
        if (player > 4) return Error::bad_input(std::string(points_player_past));
        if (player != 0) {
            found.push_back({true, player - 1});
            continue;
        }
        // The drivers are read once, at the first entry that is not a player's.
        if (!drivers_read) {
            const std::uint32_t count = ZELK_TRY(drivers_store::count(owners));
            system::owner::read(owners.players->drivers, [&](const DriversTable& t) {
                for (std::uint32_t slot = 0; slot < count; ++slot)
                    driver_entries.push_back(t.i32(slot * driver_record_size + driver_field::name_entry));
            });
            drivers_read = true;
        }
        const std::int32_t wanted = standings::field(entries, n, cf::name_entry);
        std::size_t slot = 0;
        while (slot < driver_entries.size() && driver_entries[slot] != wanted) ++slot;
        // The first slot with the wanted name entry is taken. An entry without a driver ends the
        // whole award, since the list returned must match the entries index for index.
        if (slot == driver_entries.size()) return Error::fatal(team_not_found, std::string(team_not_found_text));
        found.push_back({false, static_cast<std::uint32_t>(slot)});
    }
    return found;
}

// A word of the competitor's points run (stage or overall): its record's offset for the kind.
void set_competitor_word(Owners& owners, const Competitor& c, bool stage, std::size_t word, std::int32_t value) {
    if (c.player) {
        const std::size_t at = (stage ? player_field::stage_points : player_field::overall_points) + 4 * word;
        system::owner::write(owners.players->players[c.index], [&](PlayerRecord& r) { r.set_i32(at, value); });
        return;
    }
    const std::size_t at = c.index * driver_record_size +
                           (stage ? driver_field::stage_points : driver_field::overall_points) + 4 * word;
    system::owner::write(owners.players->drivers, [&](DriversTable& t) { t.set_i32(at, value); });
}

// A player's entry field and a driver's state are used alike here; the caller takes 1 as taking
// part.
std::int32_t competitor_entry(Owners& owners, const Competitor& c) {
    if (c.player) return players_store::record(owners, c.index).i32(player_field::entry);
    return system::owner::read(owners.players->drivers, [&](const DriversTable& t) {
        return t.i32(c.index * driver_record_size + driver_field::state);
    });
}

void give(Owners& owners, Entries& entries, std::size_t n, const Competitor& c, bool stage, std::size_t section,
          std::int32_t points) {
    standings::set_field(entries, n, (stage ? cf::stage_points : cf::overall_points) + 4 * section, points);
    set_competitor_word(owners, c, stage, section, points);
}

// Sums the six sections afresh, so awarding a section again replaces its points and does not count
// them twice. Sections of 20, 18 and -1 with the rest 0 make 38.
void add_totals(Owners& owners, Entries& entries, const std::vector<Competitor>& competitors, bool stage) {
    const std::size_t run = stage ? cf::stage_points : cf::overall_points;
    for (std::size_t n = 0; n < entries.count; ++n) {
        std::int32_t total = 0;
        for (std::size_t s = 0; s < 6; ++s) total += std::max(0, standings::field(entries, n, run + 4 * s));
        standings::set_field(entries, n, run + 24, total);
        set_competitor_word(owners, competitors[n], stage, 6, total);
    }
}

struct Awarding {
    std::size_t section;
    Entries entries;
    std::vector<Competitor> competitors;
};

Result<Awarding> awarding(Owners& owners) {
    const std::uint32_t section =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    // The runs hold their total in word 6, so a section of 6 would write its points over the
    // total.
    if (section > 5) return Error::bad_input(std::string(section_past));
    // The competitors are left empty at first because finding them needs the entries just copied.
    Awarding a{section, ZELK_TRY(standings::copy_b(*owners.saves->best_times_store)), {}};
    a.competitors = ZELK_TRY(competitors_of(owners, a.entries));
    return a;
}

}  // namespace

Status award_stage_points(Owners& owners) {
    Awarding a = ZELK_TRY(awarding(owners));
    for (std::int32_t c = 0; c < 4; ++c) {
        std::int32_t points = first_points;
        for (std::size_t n = 0; n < a.entries.count; ++n) {
            system::owner::write(owners.screens->events,
                                 [&](EventStore& e) { e.selected_class = static_cast<std::uint32_t>(c); });
            if (standings::field(a.entries, n, cf::standing_class) != c) continue;
            logfile::write_line("Status of driver" +
                                    strings::format::signed_number_text(standings::field(a.entries, n, cf::status), 0, 0),
                                true, 1);
            // When the second of a class is not taking part, the awards run 20, 0, 18.
            const bool taking_part = competitor_entry(owners, a.competitors[n]) == 1;
            give(owners, a.entries, n, a.competitors[n], true, a.section, taking_part ? points : 0);
            // Place 20 gets 1 point, place 21 and those after it 0.
            points = std::max(0, points - 1);
        }
    }
    // Waits until all four classes are done, so that the totals take in this section's points.
    add_totals(owners, a.entries, a.competitors, true);
    return standings::write_back(standings::table_of(owners, StandingsTable::Champ), a.entries);
}

// One run of points spans the classes other than 0, so the order of entries across classes counts
// here, not just the order within one.
Status award_overall_points(Owners& owners) {
    Awarding a = ZELK_TRY(awarding(owners));
    std::int32_t points = first_points;
    for (std::size_t n = 0; n < a.entries.count; ++n) {
        // Class 0 is passed over without using up a place. Its entries are given nothing here, but
        // their totals are still added up below.
        if (standings::field(a.entries, n, cf::standing_class) == 0) continue;
        give(owners, a.entries, n, a.competitors[n], false, a.section, points);
        points = std::max(0, points - 1);
    }
    add_totals(owners, a.entries, a.competitors, false);
    return standings::write_back(standings::table_of(owners, StandingsTable::Champ), a.entries);
}

}  // namespace zelk::menu
