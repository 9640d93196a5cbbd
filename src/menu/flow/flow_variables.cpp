/*
 * Answers reads and writes of numbered variables through a table of reader and writer pairs.
 * row_of picks the pair from the low byte of the id, and the pair borrows the store behind the
 * variable for that one access. Values travel as 32-bit words and are converted to the field's own
 * type on writing. No function here returns an error: a refusal goes to the context's pending
 * slot, and a refused write leaves the old value in place.
 */
#include "menu/flow/flow_variables.hpp"

#include <array>
#include <type_traits>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::menu::flow_game {
namespace {

using flow::FlowContext;
using Reader = std::uint32_t (*)(FlowContext&, std::uint64_t id);
using Writer = void (*)(FlowContext&, std::uint64_t id, std::uint32_t value);

// The id 0x500000019 is variable 25 (0x19) with index 5.
std::uint32_t index_of(std::uint64_t id) { return static_cast<std::uint32_t>(id >> 32); }

// Converting to a byte field keeps the low eight bits: 256 is stored as 0 and 257 as 1.
template <typename T>
T stored(std::uint32_t value) {
    return static_cast<T>(value);
}

// Byte flags keep 1 for the value 1 and 0 for any other.
std::uint32_t flag_of(std::uint32_t value) { return value == 1 ? 1 : 0; }

// The event store's fields (a Flagged cell) and the inline stores' fields, each reached under
// the store's own borrow for the one access.
template <auto Field>
std::uint32_t event_read(FlowContext& f, std::uint64_t) {
    return system::owner::read(f.menus.events, [](const EventStore& e) { return static_cast<std::uint32_t>(e.*Field); });
}
// Flag chooses the rule at compile time: with it a 2 is stored as 0, without it as 2. It must
// match the variable's meaning in the table below.
template <auto Field, bool Flag>
void event_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    system::owner::write(f.menus.events, [&](EventStore& e) {
        using T = std::remove_reference_t<decltype(e.*Field)>;
        e.*Field = stored<T>(Flag ? flag_of(value) : value);
    });
}
// Store names a store of the menu owner and Field a member of it, both fixed at compile time, so a
// plain field needs only a table entry and no function of its own.
template <auto Store, auto Field>
std::uint32_t store_read(FlowContext& f, std::uint64_t) {
    const auto store = (f.menus.*Store).read();
    return static_cast<std::uint32_t>((*store).*Field);
}
template <auto Store, auto Field, bool Flag>
void store_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    auto store = (f.menus.*Store).write();
    using T = std::remove_reference_t<decltype((*store).*Field)>;
    (*store).*Field = stored<T>(Flag ? flag_of(value) : value);
}

std::uint32_t champ_section_read(FlowContext& f, std::uint64_t) {
    return system::owner::read(f.menus.events, [](const EventStore& e) { return e.section; });
}
void champ_section_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.section = value; });
}
// The record lies inside the champ member, and a single pointer to a member of EventStore cannot
// name a nested field, so event_read does not serve here.
std::uint32_t champ_record_read(FlowContext& f, std::uint64_t) {
    return system::owner::read(f.menus.events, [](const EventStore& e) { return e.champ.record; });
}
void champ_record_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.champ.record = value; });
}
std::uint32_t service_time_read(FlowContext& f, std::uint64_t) {
    return system::owner::read(f.menus.events, [](const EventStore& e) { return e.champ.service_time; });
}
void service_time_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.champ.service_time = value; });
}

void event_mode_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    // The whole word is tested before it is narrowed to a byte: 258 is refused, although its low
    // byte is 2.
    if (value != 2 && value != 3 && value != 19) return f.leave_pending(std::string(unknown_event_mode));
    f.menus.champ_store.write()->event_mode = static_cast<std::uint8_t>(value);
}
void class_mode_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    // The same full-word test as for the event mode: 257 is refused, although its low byte is 1.
    if (value != 1 && value != 2) return f.leave_pending(std::string(unknown_class_mode));
    f.menus.state_store.write()->class_mode = static_cast<std::uint8_t>(value);
}

std::uint32_t cheat_word_read(FlowContext& f, std::uint64_t) {
    return system::owner::read(f.owners.players->cheats, [](const CheatWords& c) { return c.bits; });
}
// The word is replaced as a whole, not merged, so a caller that changes one bit has to read the
// others first and write them back.
void cheat_word_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    system::owner::write(f.owners.players->cheats, [&](CheatWords& c) { c.bits = value; });
}

// Index 0..3: word 5 (the total before the stage) of that player's result; 4..7: word 6 (after).
std::uint32_t figure_read(FlowContext& f, std::uint64_t id) {
    const std::uint32_t n = index_of(id);
    if (n >= 8) {
        f.leave_pending(std::string(figure_past_eight));
        return 0;
    }
    const auto results = f.menus.results_store.read();
    // Index 6 is player 2 (6 % 4) and, being 4 or more, the total after the stage; index 2 is the
    // same player's total before it.
    const PlayerResult& player = results->players[n % 4];
    return static_cast<std::uint32_t>(player[n < 4 ? result_word::total_before : result_word::total_after]);
}
void figure_write(FlowContext& f, std::uint64_t id, std::uint32_t value) {
    const std::uint32_t n = index_of(id);
    if (n >= 8) return f.leave_pending(std::string(figure_past_eight));
    auto results = f.menus.results_store.write();
    // The cell is chosen by the same formula as in figure_read, and the two must change together.
    // The value is kept signed: 0xFFFFFFFF is stored as -1 and reads back as 0xFFFFFFFF.
    results->players[n % 4][n < 4 ? result_word::total_before : result_word::total_after] =
        static_cast<std::int32_t>(value);
}

std::uint32_t time_read(FlowContext& f, std::uint64_t id) {
    const std::uint32_t n = index_of(id);
    if (n >= 4) {
        f.leave_pending(std::string(player_past_four));
        return 0;
    }
    return system::owner::read(f.owners.players->players[n],
                               [](const PlayerRecord& r) { return r.u32(player_field::time); });
}
void time_write(FlowContext& f, std::uint64_t id, std::uint32_t value) {
    // The index is checked before the player's cell is touched, because indexing the players does
    // not have to check it.
    const std::uint32_t n = index_of(id);
    if (n >= 4) return f.leave_pending(std::string(player_past_four));
    system::owner::write(f.owners.players->players[n], [&](PlayerRecord& r) { r.set_u32(player_field::time, value); });
}

// Bit 8 picks one of two entries: id 0x10 reads entry 0 and id 0x110 entry 1. The mask keeps the
// position at 0 or 1 whatever else the id holds.
std::uint32_t progress_read(FlowContext& f, std::uint64_t id) {
    return f.menus.flow_store.read()->championship_progress[(id >> 8) & 1];
}
void progress_write(FlowContext& f, std::uint64_t id, std::uint32_t value) {
    f.menus.flow_store.write()->championship_progress[(id >> 8) & 1] = value;
}

// A field of the current stage record by its byte position; position 0 is the record's tag, or
// the table's end word for a record index at or past the table's count.
std::uint32_t record_field_read(FlowContext& f, std::uint64_t id) {
    const records::StageTableRef ref = f.current_record;
    // This test has to come first: further down, a kind that is not a stage table is taken for the
    // championship table.
    if (ref.kind == flow::no_record_kind) {
        f.leave_pending(std::string(record_not_found));
        return 0;
    }
    const std::uint32_t kind = ref.stage_table() ? 1 : 0;
    // The table is read into a local vector, so the checks and refusals below run after the stage
    // tables' borrow has ended.
    const std::vector<std::uint8_t> table = system::owner::read(
        f.owners.system->stage_tables,
        [&](const records::StagesStore& store) { return records::stages_store::read_stage_records(store, kind, ref.slot); });
    const std::size_t count = records::stages_store::table_records(kind);
    const std::size_t field = index_of(id);
    const bool past = ref.record < 0 || static_cast<std::size_t>(ref.record) >= count;
    if (past) {
        // The end word follows the last record, where the next tag would stand, so a search by tag
        // can meet the end without a refusal. Its place comes from the count, not the record: with
        // a count of 8, records 8, 20 and -1 all give the same word.
        if (field == 0) return records::stages_store::field_i32(table, count * records::stage_record_size);
        f.leave_pending(std::string(end_mark_read));
        return 0;
    }
    // The view points into the local table and must not outlive this call. subspan does not check
    // its range; the test for past above is what keeps it inside the table.
    const std::span<const std::uint8_t> record =
        std::span<const std::uint8_t>(table).subspan(static_cast<std::size_t>(ref.record) * records::stage_record_size,
                                                     records::stage_record_size);
    // The field position is judged by record_word_at, and the text of its error becomes the
    // pending refusal.
    const Result<std::int32_t> word = records::stages_store::record_word_at(record, field);
    if (!word) {
        f.leave_pending(word.error().text);
        return 0;
    }
    // A negative word comes back as its bit pattern: -1 reads as 4294967295.
    return static_cast<std::uint32_t>(*word);
}
void record_field_write(FlowContext& f, std::uint64_t, std::uint32_t) { f.leave_pending(std::string(record_written)); }

std::uint32_t speech_volume_read(FlowContext& f, std::uint64_t) {
    // This is the same word that the intro screen hands to step 75.
    return (*f.menus.options_store.read())[speech_volume_word];
}
void speech_volume_write(FlowContext& f, std::uint64_t, std::uint32_t value) {
    (*f.menus.options_store.write())[speech_volume_word] = value;
}

// Both pointers must be set, since the callers call them without a test; this is why even the
// read-only record field has a writer.
struct VariableRow {
    Reader read;
    Writer write;
};

using M = MenuOwner;
using E = EventStore;
// A row's position is its variable's number, so inserting or moving a row renumbers those after
// it. Too few rows would still compile, with null pointers in the remaining places, so
// variable_count has to change together with the rows.
constexpr std::array<VariableRow, variable_count> variables{{
    {store_read<&M::pages_store, &PagesStore::answer>, store_write<&M::pages_store, &PagesStore::answer, true>},
    {event_read<&E::player_count>, event_write<&E::player_count, false>},
    {store_read<&M::champ_store, &ChampStore::event_mode>, event_mode_write},
    {event_read<&E::current_player>, event_write<&E::current_player, false>},
    {store_read<&M::results_store, &ResultsStore::rallies_done>,
     store_write<&M::results_store, &ResultsStore::rallies_done, false>},
    {event_read<&E::best_time_beaten>, event_write<&E::best_time_beaten, true>},
    {event_read<&E::at_service>, event_write<&E::at_service, true>},
    {store_read<&M::flow_store, &FlowStore::car_choice_mode>,
     store_write<&M::flow_store, &FlowStore::car_choice_mode, true>},
    {cheat_word_read, cheat_word_write},
    {figure_read, figure_write},
    {time_read, time_write},
    {event_read<&E::resumed>, event_write<&E::resumed, true>},
    {event_read<&E::stage_count>, event_write<&E::stage_count, false>},
    {store_read<&M::champ_store, &ChampStore::given_up>, store_write<&M::champ_store, &ChampStore::given_up, true>},
    {store_read<&M::champ_store, &ChampStore::service_count>,
     store_write<&M::champ_store, &ChampStore::service_count, false>},
    {store_read<&M::state_store, &StateStore::class_mode>, class_mode_write},
    {progress_read, progress_write},
    {service_time_read, service_time_write},
    {event_read<&E::service_marked>, event_write<&E::service_marked, true>},
    {event_read<&E::service_follows>, event_write<&E::service_follows, true>},
    {event_read<&E::last_section>, event_write<&E::last_section, true>},
    {event_read<&E::section_open>, event_write<&E::section_open, true>},
    {champ_section_read, champ_section_write},
    {champ_record_read, champ_record_write},
    {store_read<&M::state_store, &StateStore::review_kind>,
     store_write<&M::state_store, &StateStore::review_kind, false>},
    {record_field_read, record_field_write},
    {speech_volume_read, speech_volume_write},
}};

// A number past the table is refused like any other access.
const VariableRow* row_of(FlowContext& f, std::uint64_t id) {
    // Only the low byte selects the row: 0x110 gives 16, and 27 is the first number refused.
    const std::uint32_t number = static_cast<std::uint32_t>(id & 0xFF);
    if (number < variable_count) return &variables[number];
    f.leave_pending(std::string(variable_past_table));
    return nullptr;
}

}  // namespace

std::uint32_t read_variable(flow::FlowContext& flow, std::uint64_t id) {
    const VariableRow* row = row_of(flow, id);
    return row ? row->read(flow, id) : 0;
}

void write_variable(flow::FlowContext& flow, std::uint64_t id, std::uint32_t value) {
    if (const VariableRow* row = row_of(flow, id)) row->write(flow, id, value);
}

void step_variable(flow::FlowContext& flow, std::uint64_t id) {
    // The sum goes through the writer's own rules: event mode 2 steps to 3, but from 3 the 4 is
    // refused and 3 stays; a flag at 1 steps to 2 and is stored as 0. After a refused read the
    // write is still tried with 1, and a second refusal is dropped because the first is pending.
    write_variable(flow, id, read_variable(flow, id) + 1);
}

}  // namespace zelk::menu::flow_game
