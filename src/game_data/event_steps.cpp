/*
 * Moves an event along between its stages, working on the event, player and record stores directly
 * and reaching the menus, the clock and the results through the callbacks of EventStepOps. The
 * current stage is named by a section and a record in the event store, which current_record_index
 * turns into a table index with the help of the event store's section search. Recording the
 * fastest speeds and advancing the sections both make their checks of the player count and the
 * current record before their first write, so a refusal there leaves the stores as they were.
 */
#include "game_data/event_steps.hpp"

#include <algorithm>
#include <cstring>

#include "game_data/cars_store.hpp"
#include "game_data/drivers_store.hpp"
#include "game_data/event_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk {
namespace {

namespace pf = player_field;
using event_steps::EventStepOps;

constexpr std::uint32_t most_sections = 64;

Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

template <typename Fn>
decltype(auto) read_events(Owners& owners, Fn&& fn) {
    return system::owner::read(owners.screens->events, std::forward<Fn>(fn));
}
template <typename Fn>
decltype(auto) change_events(Owners& owners, Fn&& fn) {
    return system::owner::write(owners.screens->events, std::forward<Fn>(fn));
}

// The count bounds loops that index the player records, so it is refused here unless it is 1 to 4.
Result<std::uint32_t> players_taking_part(Owners& owners) {
    const std::uint32_t count = read_events(owners, [](const EventStore& e) { return e.player_count; });
    if (count == 0 || count > 4) return refusal("a player count of 0 or past 4");
    return count;
}

template <typename Fn>
decltype(auto) with_record_table(Owners& owners, Fn&& fn) {
    return system::owner::read(owners.system->stage_tables, std::forward<Fn>(fn));
}

// The tag of championship record `index` (0..66, the end word standing as record 66's).
std::int32_t tag_at(const records::StagesStore& store, std::int32_t index) {
    // The tag is the first dword of a record, hence the plain multiple of the record size. The
    // read is dereferenced without a test, so the index must come from find_section_record, which
    // limits its range.
    return static_cast<std::int32_t>(
        *records::stages_store::chain_dword_at(store, std::uint64_t(index) * records::stage_record_size));
}

// The record of the current stage: the championship store's section and record (both below 64).
Result<std::uint32_t> current_record_index(Owners& owners) {
    const auto place = read_events(owners, [](const EventStore& e) {
        return std::pair{e.section, e.champ.record};
    });
    const auto section = place.first, record = place.second;
    if (section >= most_sections || record >= most_sections) return refusal("a record past the table");
    return with_record_table(owners, [&](const records::StagesStore& store) -> Result<std::uint32_t> {
        const std::int32_t index =
            ZELK_TRY(event_store::find_section_record(store, static_cast<std::int32_t>(record), section));
        // The section search accepts the index of the end mark itself, so only the tag can tell
        // that record from a real one.
        if (tag_at(store, index) == records::record_tag::table_end)
            return refusal("a table's end mark read as a record");
        return static_cast<std::uint32_t>(index);
    });
}

// The stages' best times: one block of ten rows an event.
template <typename Step>
Status with_stage_best_times(Owners& owners, Step&& step) {
    return owners.saves->best_times_store->table(2).with_records(std::forward<Step>(step));
}

}  // namespace
}  // namespace zelk

namespace zelk::event_steps {

// Each round handles the window first, then the key and the quit flag, and only then the clock, so
// even a limit of 0 serves the window once.
void wait_up_to(const EventStepOps& ops, std::uint32_t limit) {
    const std::uint32_t start = ops.now();
    for (;;) {
        ops.follow_window();
        if (ops.take_key() || ops.quit()) return;
        // Unsigned subtraction keeps the elapsed time right when the clock wraps: a start of
        // 0xFFFFFFF0 and a reading of 0x10 give 32.
        const std::uint32_t passed = ops.now() - start;
        if (passed >= limit) return;
        // The return above guarantees that limit - passed is not 0 and does not wrap. With a limit
        // of 250 and 245 passed, the last sleep is 5 instead of a full slice.
        ops.sleep(std::min(wait_slice, limit - passed));
    }
}

Result<bool> section_exists(Owners& owners, std::uint32_t n) {
    return with_record_table(owners, [&](const records::StagesStore& store) { return event_store::record_for_menu(store, n); });
}

namespace {

// Both ends of the range are included. The first failing item ends the run, and the items already
// handed over are not undone.
Status set_items(const EventStepOps& ops, std::uint32_t first, std::uint32_t last,
                 const std::function<ItemValue(std::uint32_t item)>& value_of) {
    for (std::uint32_t item = first; item <= last; ++item) ZELK_TRY(ops.set_item_value(item, value_of(item)));
    return ok();
}

}  // namespace

Status clear_option_items(const EventStepOps& ops) {
    return set_items(ops, 3, 6, [](std::uint32_t) { return ItemValue{0, 1, 0}; });
}

Status caption_option_items(const EventStepOps& ops) {
    return set_items(ops, 3, 6, [](std::uint32_t item) { return ItemValue{366 + item, 0, 3}; });
}

Status clear_items_past_players(const EventStepOps& ops, std::uint32_t player_count) {
    // Two players clear items 5 and 6. Four players would start at item 7, leaving nothing to
    // clear, so that count and any other outside 1 to 3 succeed without touching an item.
    if (player_count < 1 || player_count > 3) return ok();
    return set_items(ops, player_count + 3, 6, [](std::uint32_t) { return ItemValue{0, 1, 0}; });
}

}  // namespace zelk::event_steps

namespace zelk::players_store {

namespace {

std::uint32_t word(Owners& owners, std::uint32_t player, std::size_t at) {
    return record(owners, player).u32(at);
}
void set_current(Owners& owners, std::uint32_t player) {
    change_events(owners, [&](EventStore& e) { e.current_player = player; });
}

}  // namespace

Status record_fastest_speeds(Owners& owners, const EventStepOps& ops) {
    const std::uint32_t count = ZELK_TRY(players_taking_part(owners));
    // All name slots are checked in a pass of their own, so that a bad slot on the last player
    // cannot stop the work after an earlier player's speed has been stored.
    for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint32_t slot = word(owners, p, pf::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    }
    const std::uint32_t index = ZELK_TRY(current_record_index(owners));
    for (std::uint32_t p = 0; p < count; ++p) {
        set_current(owners, p);
        const PlayerRecord player = record(owners, p);
        // The entry is fetched again for each player, so a later player has to beat what an
        // earlier one has just stored. With 100 on record and players at 120 and 110, the first is
        // written and the second is passed over.
        const event_steps::FastestEntry kept = ZELK_TRY(ops.fastest(index));
        // An equal speed leaves the present holder in place.
        if (kept.speed >= player.i32(pf::figure)) continue;
        event_steps::FastestEntry beaten{player.i32(pf::figure), ZELK_TRY(ops.name_of(player.u32(pf::name_slot))),
                                         player.u32(pf::nationality), player.u32(pf::car_number)};
        ZELK_TRY(ops.set_fastest(index, beaten));
    }
    return ok();
}

Status find_first_player(Owners& owners, std::span<const std::uint8_t> standings, const EventStepOps& ops) {
    // The condition asks for a whole entry, so leftover bytes at the end are ignored and empty
    // standings go straight to the error below.
    for (std::size_t at = 0; at + event_steps::standings_entry_size <= standings.size();
         at += event_steps::standings_entry_size) {
        const std::span<const std::uint8_t> entry = standings.subspan(at, event_steps::standings_entry_size);
        const auto word_at = [&](std::size_t w) {
            std::uint32_t v = 0;
            // The bytes are copied out because a byte span promises no alignment for a 32-bit
            // read.
            std::memcpy(&v, entry.data() + 4 * w, 4);
            return v;
        };
        if (word_at(3) == 0 || word_at(8) == 0) continue;
        const std::uint32_t position = word_at(18);
        const std::uint32_t row = std::min<std::uint32_t>(position, 171);
        // Pages start at rows 1, 11, 21 and so on. Position 23 gives 10 * (22 / 10) + 1 = 21, and
        // position 200 is held to row 171, which gives page 171. Testing for 10 or less first also
        // keeps position 0 away from row - 1, which would wrap.
        const std::uint32_t page = position <= 10 ? 1 : 10 * ((row - 1) / 10) + 1;
        // The row and page are stored before the caption is made and the loop is run, and they
        // stay stored if either of those fails.
        change_events(owners, [&](EventStore& e) {
            e.standings_row = row;
            e.standings_page = page;
        });
        ZELK_TRY(ops.standings_caption(page));
        return ops.run_loop(event_steps::standings_loop);
    }
    return Error::bad_input("Unable to locate player (find1stplayer)");
}

}  // namespace zelk::players_store

namespace zelk::drivers_store {

namespace {

// Tags outside this list, such as 2, are valid in the walk: they get no action of their own but
// still advance the counters and time the players out.
enum class SectionKind : std::uint32_t { Stage = 0, Service = 1, LegEnd = 3, EventEnd = 4 };

}  // namespace

Status advance_sections(Owners& owners, const EventStepOps& ops) {
    // The values of these three calls are dropped; they stand here for their refusals, which must
    // come before anything is changed.
    ZELK_TRY(event_store::current_event_index(owners));
    ZELK_TRY(players_taking_part(owners));
    ZELK_TRY(count(owners));
    const auto place = read_events(owners, [](const EventStore& e) {
        return std::pair{e.section, e.champ.record};
    });
    const std::uint32_t section = place.first, from = place.second;
    if (from >= most_sections) return Error::bad_input("a walk past 64 records");
    // The current section's records from the current one up to the first end of a leg or of the
    // event, all found before any is run.
    const std::vector<std::uint32_t> kinds = ZELK_TRY(with_record_table(
        owners, [&](const records::StagesStore& store) -> Result<std::vector<std::uint32_t>> {
            std::vector<std::uint32_t> found;
            // The limit applies to the record number, not to the number of steps: a walk from
            // record 60 looks at 60 to 63 and is refused if no end is among them.
            for (std::uint32_t r = from; r < most_sections; ++r) {
                const std::int32_t index =
                    ZELK_TRY(event_store::find_section_record(store, static_cast<std::int32_t>(r), section));
                const auto kind = static_cast<std::uint32_t>(tag_at(store, index));
                found.push_back(kind);
                // The end's own kind is already in the list at this point, so the loop that runs
                // the kinds meets it as its last element.
                if (kind == 3 || kind == 4) return found;
            }
            return Error::bad_input("a walk past 64 records");
        }));
    for (std::size_t walked = 0; walked < kinds.size(); ++walked) {
        const std::uint32_t kind = kinds[walked];
        if (kind == static_cast<std::uint32_t>(SectionKind::LegEnd)) {
            // Only the end of a leg sets this flag; the end of the event stops the walk without
            // it.
            system::owner::write(owners.screens->events, [](EventStore& e) { e.champ.leg_end = 1; });
            break;
        }
        if (kind == static_cast<std::uint32_t>(SectionKind::EventEnd)) break;
        // A stage is timed from its own record: the current one while its times are worked out,
        // the walk's starting record again afterwards.
        if (kind == static_cast<std::uint32_t>(SectionKind::Stage)) {
            system::owner::write(owners.screens->events,
                                 [&](EventStore& e) { e.champ.record = from + static_cast<std::uint32_t>(walked); });
            // The status is held until the starting record is back in the store, since returning
            // at once on a failure would leave the event on a later record. Starting from record
            // 5, the third kind is timed as record 7.
            const Status timed = ops.calc_cpu_times();
            system::owner::write(owners.screens->events, [&](EventStore& e) { e.champ.record = from; });
            ZELK_TRY(timed);
        }
        if (kind == static_cast<std::uint32_t>(SectionKind::Service)) ZELK_TRY(reset_condition(owners));
        // Other kinds leave section_kind at the last stage or service. A negative tag has become a
        // large unsigned number and is left out too.
        if (kind <= 1) {
            system::owner::write(owners.screens->events,
                                 [&](EventStore& e) { e.section_kind = static_cast<std::uint8_t>(kind); });
        }
        system::owner::write(owners.screens->events, [](EventStore& e) {
            for (std::uint32_t& counter : e.section_counters) ++counter;
        });
        const std::uint32_t players = ZELK_TRY(players_taking_part(owners));
        for (std::uint32_t p = 0; p < players; ++p) {
            system::owner::write(owners.players->players[p], [](PlayerRecord& r) {
                r.set_u32(player_field::time, players_store::time_out);
                r.set_u32(player_field::total, players_store::time_out);
            });
        }
    }
    // This runs after either end, even when the very first record was one and no section was
    // passed.
    return reset_condition(owners);
}

}  // namespace zelk::drivers_store

namespace zelk::event_store {

Result<std::uint32_t> current_event_index(Owners& owners) {
    const std::uint32_t index = ZELK_TRY(current_record_index(owners));
    // The cast to unsigned turns a negative slot into a very large number, so the single upper
    // bound below refuses it as well.
    const auto event = static_cast<std::uint32_t>(ZELK_TRY(
        with_record_table(owners, [&](const records::StagesStore& store) -> Result<std::int32_t> {
            const auto record =
                ZELK_TRY(records::stages_store::record_of(store, {0, 0, static_cast<std::int32_t>(index)}));
            return records::stages_store::field_i32(record, records::record_field::event_slot);
        })));
    bool inside = false;
    ZELK_TRY(with_stage_best_times(owners, [&](saves::TableRecords& rows) {
        // The division counts whole blocks only. At ten rows a block, 25 rows hold events 0 and 1,
        // and event 2 is refused.
        inside = event < rows.count / saves::rows_per_block;
    }));
    if (!inside) return Error::bad_input("an event past the stages' best times");
    return event;
}

}  // namespace zelk::event_store
