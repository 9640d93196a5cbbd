/*
 * Fills the timed and the championship standings from the computer drivers, then lays the players
 * over rows of the drivers they replace. Drivers and their names are gathered and checked before a
 * table is opened, so a refusal there leaves it as it was. Each refill clears the rows under one
 * lock and writes the drivers under a second. Players go in last, because the refill starts at row
 * 0 and would overwrite them. The timed path checks the players before it touches the table, the
 * championship path after the drivers are in.
 */
#include "menu/standings/build_standings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game_data/drivers_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/standings/standings_tables.hpp"
#include "owners/access.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu {

namespace {

namespace pf = player_field;
namespace tf = standings::timed_field;
namespace cf = standings::champ_field;
using standings::Entries;

// The clear gives this to the built rows and the refill replaces it in as many rows as there are
// drivers, so rows past the last driver keep it as their time and total.
constexpr std::int32_t timed_cleared_time = 3'601'010;
// The most bytes a driver name may have for each table. The test is for more than the limit, so in
// the championship table a name of 99 bytes passes and one of 100 refuses the whole build.
constexpr std::size_t champ_name_limit = 99, timed_name_limit = 123;

// What the building steps take of a player taking part.
struct StandingPlayer {
    PlayerRecord record;
    std::uint32_t name_slot = 0;
};

// The word is unsigned, so a stored negative reads as a huge number and fails just as 0 does. For
// what passes, slot - 1 runs from 0 to 3, the four 32-byte names of the 128-byte image.
bool named_slot(std::uint32_t slot) { return slot >= 1 && slot <= 4; }

// The players taking part; with `check_names` each must have a name slot of 1..4.
Result<std::vector<StandingPlayer>> playing_players(Owners& owners, bool check_names = true) {
    const std::uint32_t count =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > 4) return Error::bad_input(std::string(standings::player_count_off));
    std::vector<StandingPlayer> players;
    for (std::uint32_t j = 0; j < count; ++j) {
        StandingPlayer p{players_store::record(owners, j), 0};
        p.name_slot = p.record.u32(pf::name_slot);
        // One unnamed player refuses the whole list. With `check_names` off the slot goes through
        // as it is, and the caller must test it before player_name, which has no check of its own.
        if (check_names && !named_slot(p.name_slot)) return Error::bad_input(std::string(standings::player_unnamed));
        players.push_back(p);
    }
    return players;
}

Result<std::vector<standings::DriverListEntry>> building_drivers(Owners& owners) {
    std::vector<standings::DriverListEntry> drivers = ZELK_TRY(standings::driver_list(owners));
    // The clearing loops stop at built_entries, so a longer list is refused rather than written
    // over rows that were not cleared.
    if (drivers.size() > standings::built_entries) return Error::bad_input(std::string(standings::too_many_drivers));
    return drivers;
}

// Looks the names up before a table lock is taken. names[i] belongs to drivers[i], which the
// refills rely on when they index both with i.
Result<std::vector<std::string>> driver_names_within(Owners& owners, const std::vector<standings::DriverListEntry>& drivers,
                                                     std::size_t limit) {
    std::vector<std::string> names;
    for (const standings::DriverListEntry& d : drivers) {
        if (d.name_entry < 0 || d.name_entry >= static_cast<std::int32_t>(owners::driver_count))
            return Error::bad_input(std::string(drivers_store::name_entry_past));
        std::string name;
        ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, name,
                                            static_cast<string_table::TextId>(strings::first_driver_id + d.name_entry)));
        if (name.size() > limit) return Error::bad_input(std::string(standings::name_too_long));
        names.push_back(std::move(name));
    }
    return names;
}

// The slot must be 1..4: slot 2 gives bytes 32 to 63. The bytes are copied out under the lock, and
// the view returned points into `room`, so it lives no longer than that. It covers all 32 bytes,
// including whatever follows the name.
std::string_view player_name(Owners& owners, std::uint32_t slot, std::array<std::uint8_t, 32>& room) {
    system::owner::read(owners.players->names.names, [&](const Image<128>& names) {
        const auto bytes = names.bytes((slot - 1) * 32, 32);
        std::copy(bytes.begin(), bytes.end(), room.begin());
    });
    return {reinterpret_cast<const char*>(room.data()), room.size()};
}

void put_points(Entries& entries, std::size_t n, std::size_t at, const std::array<std::int32_t, 7>& points) {
    for (std::size_t w = 0; w < points.size(); ++w) standings::set_field(entries, n, at + 4 * w, points[w]);
}

std::array<std::int32_t, 7> record_points(const PlayerRecord& record, std::size_t at) {
    std::array<std::int32_t, 7> points{};
    for (std::size_t w = 0; w < points.size(); ++w) points[w] = record.i32(at + 4 * w);
    return points;
}

// Keeps the players' order, because the index that player_slots pairs with an entry is used to
// look the player up in the same list.
std::vector<std::int32_t> classes_of(const std::vector<StandingPlayer>& players) {
    std::vector<std::int32_t> classes;
    for (const StandingPlayer& p : players) classes.push_back(p.record.i32(pf::player_class));
    return classes;
}

// The 32 name bytes of a player's slot into an entry.
void put_slot_name(Entries& entries, std::size_t n, std::size_t at, const std::array<std::uint8_t, 32>& name) {
    std::copy(name.begin(), name.end(), entries.record(n).begin() + static_cast<std::ptrdiff_t>(at));
}

// player_slots picks the entries from the players' classes, and a player's figures overwrite the
// driver who was there. Each player is written under a lock of his own, so a failure leaves those
// before him placed.
Status players_into_timed(Owners& owners, const std::vector<StandingPlayer>& players) {
    saves::TypedTable& table = standings::table_of(owners, StandingsTable::Timed);
    for (const auto& [j, e] : standings::player_slots(classes_of(players), standings::timed_start_entries)) {
        const StandingPlayer& p = players[j];
        std::array<std::uint8_t, 32> name{};
        player_name(owners, p.name_slot, name);
        ZELK_TRY(table.with_records([&](Entries& entries) {
            // A player whose entry lies past the table's end is left out without an error.
            if (e >= entries.count) return;
            auto row = entries.record(e);
            row[tf::is_computer] = 0;
            // Stored from 0, unlike the player's own slot: slot 3 becomes 2.
            row[tf::name_slot_index] = static_cast<std::uint8_t>(p.name_slot - 1);
            row[2] = row[3] = 0;
            standings::set_field(entries, e, tf::name_text_id, 0);
            // Players are stored from 1, as 0 marks a computer driver and -1 a cleared row.
            standings::set_timed_player(entries, e, static_cast<std::int32_t>(j + 1));
            standings::set_field(entries, e, tf::standing_class, p.record.i32(pf::player_class));
            standings::set_field(entries, e, tf::time, p.record.i32(pf::time));
            standings::set_field(entries, e, tf::total, p.record.i32(pf::total));
            standings::set_field(entries, e, tf::nationality, p.record.i32(pf::nationality));
            standings::set_field(entries, e, tf::car_number, p.record.i32(pf::car_number));
            standings::set_field(entries, e, tf::entry, p.record.i32(pf::entry));
            put_slot_name(entries, e, tf::name, name);
        }));
    }
    return ok();
}

// The name slot has to be tested here because init_standings_b lists the players with the name
// check off. name_entry is not set: the awarding of points looks at the player number first and
// reads name_entry only where that number is 0.
Status players_into_champ(Owners& owners, const std::vector<StandingPlayer>& players) {
    saves::TypedTable& table = standings::table_of(owners, StandingsTable::Champ);
    for (const auto& [j, e] : standings::player_slots(classes_of(players), standings::champ_start_entries)) {
        const StandingPlayer& p = players[j];
        // Checked as each is placed: the players placed before an unnamed one stay placed.
        if (!named_slot(p.name_slot)) return Error::bad_input(std::string(standings::player_unnamed));
        std::array<std::uint8_t, 32> name{};
        player_name(owners, p.name_slot, name);
        ZELK_TRY(table.with_records([&](Entries& entries) {
            if (e >= entries.count) return;
            put_slot_name(entries, e, cf::name, name);
            standings::set_field(entries, e, cf::player, static_cast<std::int32_t>(j + 1));
            standings::set_field(entries, e, cf::nationality, p.record.i32(pf::nationality));
            standings::set_field(entries, e, cf::car_number, p.record.i32(pf::car_number));
            standings::set_field(entries, e, cf::standing_class, p.record.i32(pf::player_class));
            standings::set_field(entries, e, cf::total, p.record.i32(pf::total));
            put_points(entries, e, cf::overall_points, record_points(p.record, pf::overall_points));
            put_points(entries, e, cf::stage_points, record_points(p.record, pf::stage_points));
        }));
    }
    return ok();
}

}  // namespace

Status init_standings_a(Owners& owners) {
    const std::vector<standings::DriverListEntry> drivers = ZELK_TRY(building_drivers(owners));
    const std::vector<std::string> names = ZELK_TRY(driver_names_within(owners, drivers, timed_name_limit));
    saves::TypedTable& table = standings::table_of(owners, StandingsTable::Timed);
    ZELK_TRY(table.with_records([&](Entries& entries) {
        for (std::size_t n = 0; n < standings::built_entries && n < entries.count; ++n) {
            entries.record(n)[tf::is_computer] = 1;
            standings::set_field(entries, n, tf::name_text_id, 0);
            standings::set_field(entries, n, tf::name_entry, -1);
            standings::set_timed_player(entries, n, -1);
            standings::set_field(entries, n, tf::nationality, 0);
            standings::set_field(entries, n, tf::car_number, 0);
            standings::set_field(entries, n, tf::time, timed_cleared_time);
            standings::set_field(entries, n, tf::total, timed_cleared_time);
            standings::set_field(entries, n, tf::standing_class, 0);
        }
    }));
    // Between the two locks the table can be seen cleared but not yet filled.
    return table.with_records([&](Entries& entries) {
        // Rows are matched by index, so the shortest of the three ends the loop; a table smaller
        // than the driver list takes only the first drivers.
        const std::size_t n = std::min({drivers.size(), names.size(), entries.count});
        for (std::size_t i = 0; i < n; ++i) {
            const standings::DriverListEntry& d = drivers[i];
            entries.record(i)[tf::is_computer] = 1;
            standings::set_field(entries, i, tf::name_text_id,
                                 static_cast<std::int32_t>(strings::first_driver_id) + d.name_entry);
            standings::set_field(entries, i, tf::name_entry, d.name_entry);
            standings::set_timed_player(entries, i, 0);
            standings::set_field(entries, i, tf::nationality, d.nationality);
            standings::set_field(entries, i, tf::car_number, d.car_number);
            standings::set_field(entries, i, tf::time, d.time);
            standings::set_field(entries, i, tf::total, d.total);
            standings::set_field(entries, i, tf::standing_class, d.driver_class);
            standings::set_field(entries, i, tf::entry, d.entry);
            standings::put_name(entries, i, tf::name, names[i]);
        }
    });
}

// The players are read first so that a bad count or a missing name stops the step with the table
// untouched. The refill must come before the placing, as it writes over the rows from 0 up.
Status standings_a_from_all(Owners& owners) {
    const std::vector<StandingPlayer> players = ZELK_TRY(playing_players(owners));
    ZELK_TRY(init_standings_a(owners));
    return players_into_timed(owners, players);
}

Status init_standings_b(Owners& owners) {
    const std::vector<standings::DriverListEntry> drivers = ZELK_TRY(building_drivers(owners));
    const std::vector<std::string> names = ZELK_TRY(driver_names_within(owners, drivers, champ_name_limit));
    saves::TypedTable& table = standings::table_of(owners, StandingsTable::Champ);
    ZELK_TRY(table.with_records([&](Entries& entries) {
        // A row that still holds -1 as its player makes the awarding of points refuse the entries,
        // because that value read as unsigned is past 4.
        for (std::size_t n = 0; n < standings::built_entries && n < entries.count; ++n)
            for (const std::size_t at : {cf::name_entry, cf::player, cf::nationality, cf::car_number, cf::standing_class})
                standings::set_field(entries, n, at, -1);
    }));
    ZELK_TRY(table.with_records([&](Entries& entries) {
        const std::size_t n = std::min({drivers.size(), names.size(), entries.count});
        for (std::size_t i = 0; i < n; ++i) {
            const standings::DriverListEntry& d = drivers[i];
            standings::put_name(entries, i, cf::name, names[i]);
            standings::set_field(entries, i, cf::name_entry, d.name_entry);
            standings::set_field(entries, i, cf::player, 0);
            standings::set_field(entries, i, cf::nationality, d.nationality);
            standings::set_field(entries, i, cf::car_number, d.car_number);
            standings::set_field(entries, i, cf::standing_class, d.driver_class);
            standings::set_field(entries, i, cf::total, d.total);
            put_points(entries, i, cf::overall_points, d.overall_points);
            put_points(entries, i, cf::stage_points, d.stage_points);
        }
    }));
    // The player count is checked once the drivers are in, each player's name as it is placed.
    const std::vector<StandingPlayer> players = ZELK_TRY(playing_players(owners, false));
    return players_into_champ(owners, players);
}

}  // namespace zelk::menu
