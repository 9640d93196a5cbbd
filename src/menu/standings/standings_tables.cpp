/*
 * Gives the results code one way to read and change two tables with different layouts: the *_at
 * functions choose the offset, and field and set_field move the word. Work is normally done on a
 * copy from copy_entries, which count_entries bounds by the end mark, and reaches the table again
 * through write_back. Player words of the Timed table travel in refs, apart from the record bytes,
 * so both parts must be copied each way. driver_list and player_slots supply the drivers and the
 * entry numbers for building a table.
 */
#include "menu/standings/standings_tables.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "game_data/drivers_store.hpp"
#include "owners/access.hpp"

namespace zelk::menu::standings {

namespace {

namespace df = driver_field;

// A byte offset into the drivers store, not into either standings table.
std::size_t standings_record_at(std::size_t slot) { return slot * driver_record_size; }

}  // namespace

saves::TypedTable& table_of(Owners& owners, StandingsTable table) {
    return owners.saves->best_times_store->table(table == StandingsTable::Timed ? timed_table_number
                                                                                 : champ_table_number);
}

// The records are plain bytes, so the word is copied out with memcpy rather than read through a
// cast pointer. The offset must leave four bytes within the record.
std::int32_t field(const Entries& entries, std::size_t n, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, entries.record(n).data() + at, 4);
    return value;
}

void set_field(Entries& entries, std::size_t n, std::size_t at, std::int32_t value) {
    std::memcpy(entries.record(n).data() + at, &value, 4);
}

std::int32_t player_of(StandingsTable table, const Entries& entries, std::size_t n) {
    if (table == StandingsTable::Champ) return field(entries, n, champ_field::player);
    // A Timed row keeps this word in its typed reference, so it must be read here and not with
    // field at timed_field::player.
    return static_cast<std::int32_t>(entries.refs.at(n).encode());
}

// On a copy, this changes only the copy's reference; write_back carries it to the table.
void set_timed_player(Entries& entries, std::size_t n, std::int32_t player) {
    entries.refs.at(n) = saves::PlayerNameRef{1, 0, static_cast<std::uint32_t>(player)};
}

std::size_t class_at(StandingsTable table) {
    return table == StandingsTable::Champ ? champ_field::standing_class : timed_field::standing_class;
}
std::size_t place_at(StandingsTable table) {
    return table == StandingsTable::Champ ? champ_field::place : timed_field::place;
}
std::size_t name_entry_at(StandingsTable table) {
    return table == StandingsTable::Champ ? champ_field::name_entry : timed_field::name_entry;
}

Result<std::vector<std::uint8_t>> game_entries(Owners& owners) {
    namespace tf = timed_field;
    const Entries entries = ZELK_TRY(copy_entries(table_of(owners, StandingsTable::Timed)));
    // Zero-filled at the start, so the words not set below (17, 19 and 21 to 39) stay 0.
    std::vector<std::uint8_t> out(entries.count * game_entry_size, 0);
    for (std::size_t n = 0; n < entries.count; ++n) {
        std::uint8_t* entry = out.data() + n * game_entry_size;
        const auto put = [&](std::size_t word, std::int32_t value) { std::memcpy(entry + 4 * word, &value, 4); };
        std::memcpy(entry, entries.record(n).data(), 4);  // the kind and name-slot bytes
        put(1, field(entries, n, tf::name_text_id));
        put(2, field(entries, n, tf::name_entry));
        put(3, player_of(StandingsTable::Timed, entries, n));
        put(4, field(entries, n, tf::nationality));
        put(5, field(entries, n, tf::car_number));
        put(6, field(entries, n, tf::time));
        put(7, field(entries, n, tf::total));
        put(8, field(entries, n, tf::standing_class));
        // Byte 36 is word 9; the 32 name bytes fill words 9 to 16, which is why the place follows
        // at 18, after the unset word 17.
        std::memcpy(entry + 36, entries.record(n).data() + tf::name, name_room);
        put(18, field(entries, n, tf::place));
        put(20, field(entries, n, tf::entry));
    }
    return out;
}

void put_name(Entries& entries, std::size_t n, std::size_t at, std::string_view name) {
    // One byte is held back for the NUL. Bytes after the NUL keep their old content, so the name
    // must be read only up to it.
    const std::size_t kept = std::min(name.size(), name_room - 1);
    std::uint8_t* room = entries.record(n).data() + at;
    std::memcpy(room, name.data(), kept);
    room[kept] = 0;
}

Result<std::uint32_t> count_entries(saves::TypedTable& table) {
    // The two layouts keep the name entry at different offsets, 32 or 8, so the table's kind
    // decides where the end mark is looked for.
    const std::size_t name_entry =
        table.kind() == saves::TableKind::RankedRecords ? champ_field::name_entry : timed_field::name_entry;
    std::uint32_t counted = 0;
    ZELK_TRY(table.with_records([&](const Entries& entries) {
        // Entry 0 is never tested, so a valid count is at least 1 and 0 can stand for "no mark
        // found". A table with no entries is therefore refused.
        for (std::uint32_t n = 1; n <= count_limit; ++n) {
            // With 200 entries and no earlier mark, n = 200 tests the end word. Past that the word
            // is taken as 0, which cannot match, and no record is read out of range.
            const std::int32_t word = n < entries.count ? field(entries, n, name_entry)
                                      : n == entries.count ? entries.end_word
                                                           : 0;
            if (word == -1) {
                counted = n;
                return;
            }
        }
    }));
    if (counted == 0) return Error::bad_input(std::string(no_end_mark));
    return counted;
}

Result<std::uint32_t> count_a(saves::BestTimesStore& holder) { return count_entries(holder.table(timed_table_number)); }
Result<std::uint32_t> count_b(saves::BestTimesStore& holder) { return count_entries(holder.table(champ_table_number)); }

Result<Entries> copy_entries(saves::TypedTable& table) {
    const std::uint32_t counted = ZELK_TRY(count_entries(table));
    Entries copy;
    ZELK_TRY(table.with_records([&](const Entries& entries) {
        // The table may have changed since it was counted, as the two accesses are separate, so
        // the count is limited to what it holds now.
        const std::size_t n = std::min<std::size_t>(counted, entries.count);
        copy.record_size = entries.record_size;
        copy.count = n;
        copy.carried.assign(entries.carried.begin(),
                            entries.carried.begin() + static_cast<std::ptrdiff_t>(n * entries.record_size));
        // Tables without typed references leave this empty; where there are some, one is needed
        // for each copied entry.
        if (!entries.refs.empty()) copy.refs.assign(entries.refs.begin(), entries.refs.begin() + static_cast<std::ptrdiff_t>(n));
        copy.end_word = entries.end_word;
    }));
    return copy;
}

Result<Entries> copy_a(saves::BestTimesStore& holder) { return copy_entries(holder.table(timed_table_number)); }
Result<Entries> copy_b(saves::BestTimesStore& holder) { return copy_entries(holder.table(champ_table_number)); }

Status write_back(saves::TypedTable& table, const Entries& copy) {
    return table.with_records([&](Entries& entries) {
        // Only entries present on both sides are written; later entries and the end word stay as
        // they are. The copy must have the table's record size, since the byte count is worked out
        // from the table's.
        const std::size_t n = std::min(copy.count, entries.count);
        std::copy_n(copy.carried.begin(), n * entries.record_size, entries.carried.begin());
        for (std::size_t k = 0; k < n && k < copy.refs.size() && k < entries.refs.size(); ++k)
            entries.refs[k] = copy.refs[k];
    });
}

Result<std::vector<DriverListEntry>> driver_list(Owners& owners) {
    const std::uint32_t n = ZELK_TRY(drivers_store::count(owners));
    std::vector<DriverListEntry> drivers(n);
    system::owner::read(owners.players->drivers, [&](const DriversTable& table) {
        for (std::uint32_t slot = 0; slot < n; ++slot) {
            const std::size_t at = standings_record_at(slot);
            DriverListEntry& d = drivers[slot];
            // Both runs are seven consecutive words, so w = 6, the total, lies 24 bytes after the
            // first.
            for (std::size_t w = 0; w < points_words; ++w) {
                d.overall_points[w] = table.i32(at + df::overall_points + 4 * w);
                d.stage_points[w] = table.i32(at + df::stage_points + 4 * w);
            }
            d.name_entry = table.i32(at + df::name_entry);
            d.driver_class = table.i32(at + df::driver_class);
            d.time = table.i32(at + df::stage_time);
            d.total = table.i32(at + df::total_time);
            d.nationality = table.i32(at + df::nationality);
            d.car_number = table.i32(at + df::car_number);
            d.entry = table.i32(at + df::state);
        }
    });
    return drivers;
}

// Each pair is a player index from 0 and the entry it takes. Classes {1, 0, 1, 2} with the timed
// starts give (1, 89), (0, 139), (2, 138), (3, 169): the result is in class order, so the index in
// the pair must be used, not its position.
std::vector<std::pair<std::uint32_t, std::uint32_t>> player_slots(const std::vector<std::int32_t>& classes,
                                                                    const StartEntries& starts) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slots;
    for (std::int32_t c = 0; c < 4; ++c) {
        // Unsigned and counting down, so a start must be at least the number of players in its
        // class less one, or a later entry number wraps.
        std::uint32_t next = starts[static_cast<std::size_t>(c)];
        for (std::size_t j = 0; j < classes.size(); ++j)
            if (classes[j] == c) slots.emplace_back(static_cast<std::uint32_t>(j), next--);
    }
    return slots;
}

}  // namespace zelk::menu::standings
