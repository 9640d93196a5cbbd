/*
 * Turns the order of a standings table into place numbers and looks up single players in the
 * results. number_places works on a copy of the entries: it checks the player numbers, numbers the
 * counted entries, then writes the places to the players' records and lastly to the live table.
 * The table must therefore already be sorted when it is called. number_all picks the mode and the
 * place field for it, while clear_places resets the places in the table alone.
 */
#include "menu/standings/places.hpp"

#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

namespace {

using standings::Entries;

// Mode 1 counts everything. Mode 257 is 0x101, with bits 0 and 8 set, and leaves out class 0. With
// bit 0 clear the upper half is compared: class_mode(3) is 3 << 32 and counts class 3 only.
bool counted_by(std::uint64_t mode, std::int32_t entry_class) {
    if ((mode & 1) == 0) return entry_class == static_cast<std::int32_t>(mode >> 32);
    if ((mode & 0x100) != 0) return entry_class != 0;
    return true;
}

}  // namespace

Result<std::uint32_t> standings::number_places(Owners& owners, StandingsTable table, std::uint64_t mode,
                                               std::size_t place_field) {
    const Entries entries = ZELK_TRY(copy_entries(table_of(owners, table)));
    std::vector<std::int32_t> places(entries.count, 0);
    // A full pass before any write, so a refused table changes nothing. The unsigned cast turns a
    // negative player into a huge number, which is refused too; 0 passes and stands for an entry
    // without a player.
    for (std::size_t n = 0; n < entries.count; ++n)
        if (counted_by(mode, field(entries, n, class_at(table))) &&
            static_cast<std::uint32_t>(player_of(table, entries, n)) > 4)
            return Error::bad_input(std::string(standings_player_past));
    std::uint32_t last = 0;
    // Uncounted entries keep 0 and use up no number: classes 2, 0, 1 under mode 257 give places 1,
    // 0, 2, and `last` ends at 2.
    for (std::size_t n = 0; n < entries.count; ++n)
        if (counted_by(mode, field(entries, n, class_at(table)))) places[n] = static_cast<std::int32_t>(++last);
    for (std::size_t n = 0; n < entries.count; ++n) {
        const std::int32_t player = player_of(table, entries, n);
        // A player whose entry was not counted keeps the place his record already held.
        if (places[n] == 0 || player < 1) continue;
        system::owner::write(owners.players->players[static_cast<std::size_t>(player - 1)],
                             [&](PlayerRecord& r) { r.set_i32(place_field, places[n]); });
    }
    ZELK_TRY(table_of(owners, table).with_records([&](Entries& live) {
        // The live table is opened only now, so its own count bounds the loop as well as the
        // copy's.
        for (std::size_t n = 0; n < entries.count && n < live.count; ++n)
            if (places[n] != 0) set_field(live, n, place_at(table), places[n]);
    }));
    return last;
}

Status standings_steps::clear_places(Owners& owners, StandingsTable table) {
    saves::TypedTable& held = standings::table_of(owners, table);
    const std::uint32_t counted = ZELK_TRY(standings::count_entries(held));
    return held.with_records([&](Entries& entries) {
        for (std::size_t n = 0; n < counted && n < entries.count; ++n)
            standings::set_field(entries, n, standings::place_at(table), 0);
    });
}

Result<std::uint32_t> standings_steps::number_all(Owners& owners, StandingsTable table) {
    const bool by_class = owners.screens->state_store.read()->class_mode == 2;
    const bool timed = table == StandingsTable::Timed;
    const std::uint32_t placed =
        ZELK_TRY(standings::number_places(owners, table, by_class ? ordinary_championship : every_entry,
                                          timed ? player_field::number_all_a : player_field::number_all_b));
    // Written only after the numbering has succeeded, so a failure keeps the earlier count.
    if (timed) system::owner::write(owners.screens->events, [&](EventStore& e) { e.placed_count = placed; });
    return placed;
}

// The place is reported but plays no part in the search. The entry is found in a copy and its
// player number read again from the live table, giving 0 if the table has become shorter.
Result<UnplacedPlayer> first_player_unplaced(Owners& owners) {
    namespace cf = standings::champ_field;
    saves::TypedTable& table = standings::table_of(owners, StandingsTable::Champ);
    const Entries entries = ZELK_TRY(standings::copy_entries(table));
    for (std::size_t n = 0; n < entries.count; ++n) {
        if (standings::field(entries, n, cf::standing_class) == 0 || standings::field(entries, n, cf::player) == 0)
            continue;
        UnplacedPlayer found{static_cast<std::uint32_t>(n), 0, standings::field(entries, n, cf::place)};
        ZELK_TRY(table.with_records([&](const Entries& live) {
            found.player = n < live.count ? standings::field(live, n, cf::player) : 0;
        }));
        return found;
    }
    return Error::fatal(player_unlocated, std::string(player_unlocated_text));
}

Result<std::pair<bool, std::uint32_t>> find_section_player(Owners& owners, std::optional<PlayerRecord>* current) {
    const std::uint32_t section =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    // The section picks one of seven consecutive words: section 2 reads the word 8 bytes after
    // `overall_points`. Past 6 the read would leave that group.
    if (section > 6) return Error::bad_input("a section past the points of a section");
    std::pair<bool, std::uint32_t> found{false, 3u};
    // The lowest index wins, so if players 2 and 3 both hold 20 the result is (true, 1).
    for (std::uint32_t j = 0; j < 4; ++j)
        if (players_store::record(owners, j).i32(player_field::overall_points + 4 * section) == 20) {
            found = {true, j};
            break;
        }
    if (current != nullptr) *current = players_store::record(owners, found.second);
    return found;
}

}  // namespace zelk::menu
