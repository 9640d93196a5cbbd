#include "records/stages_store.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include <fmt/format.h>

namespace zelk::records {

namespace {

namespace rf = record_field;

constexpr std::uint32_t stage_list_table = 0x737FC2;  // the game's address of stage table 0
constexpr std::uint32_t stage_list_other = 0x735576;
constexpr std::uint32_t group_list_base = 0x735522;
constexpr std::array<std::uint32_t, 5> region_3_words = {0x7556D8, 0x7556E0, 0x7556E8, 0x7556E4, 0xFFFFFFFFu};
constexpr std::array<std::uint32_t, 4> region_4_k = {1, 0, 1, 0};
// The stage lists' slots, -1 for the end mark: A, B, A again.
constexpr std::array<std::int32_t, 7> list_a_slots = {5, 4, 3, 2, 1, 0, -1};
constexpr std::array<std::int32_t, 7> list_b_slots = {6, 7, 8, 9, 10, 11, -1};

void check_slot(std::uint32_t slot) {
    if (slot >= stage_table_count) {
        panic(fmt::format("index out of bounds: the len is {} but the index is {}", stage_table_count, slot));
    }
}

std::uint32_t list_word(const std::array<std::int32_t, 7>& slots, std::size_t row) {
    if (slots[row] < 0) return 0xFFFFFFFFu;
    return stage_list_table + static_cast<std::uint32_t>(stage_table_stride) * static_cast<std::uint32_t>(slots[row]);
}

std::uint32_t computed_word(std::size_t region, std::size_t row) {
    switch (region) {
        case 3: return region_3_words[row];
        case 4: return group_list_base + 28 * region_4_k[row];
        case 5:
        case 7: return list_word(list_a_slots, row);
        default: return list_word(list_b_slots, row);
    }
}

std::uint32_t u32_of(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The stored bytes of a region (none for the computed ones).
std::span<const std::uint8_t> stored_region(const StagesStore& store, std::size_t region) {
    switch (region) {
        case 0: return store.header.all();
        case 1: return store.track_entries.all();
        case 2: return store.region_2.all();
        case 8: return store.championship.all();
        case 9: return store.championship_end.all();
        case 10: return store.stage_tables.all();
        case 11: return store.byte_area.all();
        default: return {};
    }
}

std::uint8_t region_byte(const StagesStore& store, std::size_t region, std::size_t at) {
    const std::span<const std::uint8_t> stored = stored_region(store, region);
    if (!stored.empty()) return stored[at];
    return static_cast<std::uint8_t>(computed_word(region, at / 4) >> (8 * (at % 4)));
}

// A table's bytes with its end word, as they lie in the store.
std::span<std::uint8_t> table_span(StagesStore& store, std::uint32_t kind, std::uint32_t slot) {
    if (kind != 1) return {store.championship.data(), championship_size + 4};
    check_slot(slot);
    return {store.stage_tables.data() + slot * stage_table_stride, stage_table_stride};
}

// The championship table and its end word are two regions; the bytes are joined for readers.
std::vector<std::uint8_t> joined_table(const StagesStore& store, std::uint32_t kind, std::uint32_t slot) {
    if (kind == 1) {
        check_slot(slot);
        const auto table = store.stage_tables.bytes(slot * stage_table_stride, stage_table_stride);
        return {table.begin(), table.end()};
    }
    std::vector<std::uint8_t> bytes(store.championship.all().begin(), store.championship.all().end());
    bytes.insert(bytes.end(), store.championship_end.all().begin(), store.championship_end.all().end());
    return bytes;
}

}  // namespace

namespace stages_store {

std::size_t table_records(std::uint32_t kind) { return kind == 1 ? stage_table_records : championship_records; }
std::size_t table_size(std::uint32_t kind) { return table_records(kind) * stage_record_size; }

std::vector<std::uint8_t> read_stage_records(const StagesStore& store, std::uint32_t kind, std::uint32_t slot) {
    return joined_table(store, kind, slot);
}

Result<std::int32_t> record_word_at(std::span<const std::uint8_t> record, std::size_t byte) {
    if (byte % 4 != 0) return Error::bad_input("a record's field off a dword");
    if (byte + 4 > stage_record_size || byte + 4 > record.size()) return Error::bad_input("a record's field past its end");
    return static_cast<std::int32_t>(u32_of(record, byte));
}

namespace {

Result<std::size_t> record_start(const StageTableRef& ref) {
    if (ref.record < 0) return Error::bad_input("a record index before its table");
    const auto count = static_cast<std::int64_t>(table_records(ref.kind));
    if (ref.record > count) return Error::bad_input("a record index past its table's end");
    if (ref.record == count) return Error::bad_input("a table's end mark read as a record");
    return static_cast<std::size_t>(ref.record) * stage_record_size;
}

}  // namespace

Result<std::span<std::uint8_t>> record_mut(StagesStore& store, const StageTableRef& ref) {
    const std::size_t at = ZELK_TRY(record_start(ref));
    return table_span(store, ref.kind, ref.slot).subspan(at, stage_record_size);
}

Result<std::span<const std::uint8_t>> record_of(const StagesStore& store, const StageTableRef& ref) {
    const std::span<std::uint8_t> record = ZELK_TRY(record_mut(const_cast<StagesStore&>(store), ref));
    return std::span<const std::uint8_t>(record);
}

std::int32_t field_i32(std::span<const std::uint8_t> record, std::size_t at) {
    return static_cast<std::int32_t>(u32_of(record, at));
}

void set_field(std::span<std::uint8_t> record, std::size_t at, std::uint32_t value) {
    std::memcpy(record.data() + at, &value, 4);
}

Result<HolderName> record_holder_name(const StagesStore& store, const StageTableRef& ref, std::uint32_t which) {
    const std::vector<std::uint8_t> bytes = read_stage_records(store, ref.kind, ref.slot);
    if (ref.record < 0) return Error::bad_input("a record index before its table");
    const std::uint64_t start = std::uint64_t(ref.record) * stage_record_size +
                                (which == 0 ? rf::fastest_name : rf::time_trial_name);
    if (start >= bytes.size()) return Error::bad_input("a record index past its table's end");
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    const auto nul = std::find(from, bytes.end(), std::uint8_t{0});
    if (nul == bytes.end()) return Error::bad_input("a record holder's name without its end");
    const auto length = static_cast<std::size_t>(nul - from);
    HolderName name;
    if (length > name.bytes.size()) return Error::bad_input("a record holder's name past its room");
    std::copy(from, nul, name.bytes.begin());
    name.length = length;
    return name;
}

std::uint32_t chain_word(const StagesStore& store, std::size_t region, std::size_t row) {
    if (region >= region_count || row * 4 >= region_sizes[region]) panic("a stage tables' region row past its region");
    std::uint32_t word = 0;
    for (std::size_t b = 0; b < 4 && row * 4 + b < region_sizes[region]; ++b)
        word |= std::uint32_t{region_byte(store, region, row * 4 + b)} << (8 * b);
    return word;
}

std::optional<std::uint32_t> course_name_text(const StagesStore& store, std::uint32_t course) {
    for (std::size_t entry = 0; entry < track_entry_count; ++entry) {
        const std::size_t at = entry * track_entry_size;
        if (store.track_entries.u32(at + 4 * track_word::course) == course)
            return store.track_entries.u32(at + 4 * track_word::name_text);
    }
    return std::nullopt;
}

Result<std::uint32_t> track_entry_word(const StagesStore& store, std::uint32_t track, std::size_t word) {
    std::uint64_t at = (std::uint64_t{track & track_bits} * (track_entry_size / 4) + word) * 4;
    for (std::size_t region = 1; region < region_count; ++region) {
        const std::size_t size = region_sizes[region];
        if (at < size) {
            if (at + 4 > size) break;
            return chain_word(store, region, static_cast<std::size_t>(at / 4));
        }
        at -= size;
    }
    return Error::bad_input(std::string(track_field_past));
}

std::optional<std::uint32_t> chain_dword_at(const StagesStore& store, std::uint64_t pos) {
    std::uint32_t word = 0;
    for (std::uint64_t b = 0; b < 4; ++b) {
        std::uint64_t at = pos + b;
        std::size_t region = championship_region;
        while (region < region_count && at >= region_sizes[region]) at -= region_sizes[region++];
        if (region == region_count) return std::nullopt;
        word |= std::uint32_t{region_byte(store, region, static_cast<std::size_t>(at))} << (8 * b);
    }
    return word;
}

Status update_holder(StagesStore& store, const StageTableRef& ref, const HolderFields& holder,
                     const FastestCandidate& candidate, const NameOfSlot& name_of) {
    const std::span<std::uint8_t> record = ZELK_TRY(record_mut(store, ref));
    if (field_i32(record, holder.speed) >= candidate.figure) return ok();
    if (candidate.name_slot < 1 || candidate.name_slot > 4) return Error::bad_input("a player without a name");
    const auto name = ZELK_TRY(name_of(candidate.name_slot));
    set_field(record, holder.nation, candidate.nationality);
    set_field(record, holder.car, candidate.car_number);
    set_field(record, holder.speed, static_cast<std::uint32_t>(candidate.figure));
    std::copy(name.begin(), name.end(), record.begin() + static_cast<std::ptrdiff_t>(holder.name));
    return ok();
}

Status update_fastest(StagesStore& store, const StageTableRef& ref, std::uint32_t current_player,
                      const FastestCandidate& candidate, const NameOfSlot& name_of) {
    if (current_player > 3) return Error::bad_input("a current player past 3");
    return update_holder(store, ref, fastest_holder, candidate, name_of);
}

std::vector<std::uint8_t> table_bytes(const StagesStore& store, std::uint32_t kind, std::uint32_t slot) {
    std::vector<std::uint8_t> bytes = read_stage_records(store, kind, slot);
    bytes.resize(table_size(kind));
    return bytes;
}

void set_table_bytes(StagesStore& store, std::uint32_t kind, std::uint32_t slot, std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> table = table_span(store, kind, slot);
    const std::size_t records = std::min(bytes.size() / stage_record_size, table_records(kind));
    std::copy_n(bytes.begin(), records * stage_record_size, table.begin());
}

}  // namespace stages_store

namespace {

// Stage n (1 to 6) of rally r (0 to 5) is track entry 6 r + n - 1, whose course (the track the
// race loads, the numbering the automatic set-ups are indexed by) is 10 (r + 2) + n.
constexpr std::uint32_t stage_entry(std::uint32_t rally, std::uint32_t stage) { return 6 * rally + stage - 1; }
constexpr std::uint32_t stage_course(std::uint32_t rally, std::uint32_t stage) { return 10 * (rally + 2) + stage; }
// The demo folder's courses, the project's own choice the built-in stages are written for: stage 3
// of the first rally is the loose straight, every other odd stage the loop, every even stage the
// sprint.
enum class BuiltInRoad : std::uint8_t { loop, sprint, loose };
constexpr BuiltInRoad built_in_road(std::uint32_t rally, std::uint32_t stage) {
    if (rally == 0 && stage == 3) return BuiltInRoad::loose;
    return stage % 2 == 1 ? BuiltInRoad::loop : BuiltInRoad::sprint;
}
// A stage's length in hundredths of a mile: its racing line from the start line to the finish.
// The loop's runs eight of its sixteen faces, chords of a 60 m circle (8 x 23.4 m = 187 m, 0.12
// mi); the sprint's and the loose straight's run 200 m (0.12 mi).
constexpr std::uint32_t stage_length(std::uint32_t rally, std::uint32_t stage) {
    const std::uint32_t metres = built_in_road(rally, stage) == BuiltInRoad::loop ? 187 : 200;
    return (metres * 100 + 804) / 1'609;
}
// The built-in stages' reference times, in hundredths of a second, the project's own: the time of
// a run on the demo folder's course at a fair pace, from the go to the finish line, measured on
// played runs (the loop at about 38 mph on its inner lane, where the road holds the car; the
// sprint and the loose straight flat out), one a road in the order of `BuiltInRoad`. The fastest
// class's reference time is the road's; each slower class takes a tenth of it more. The stage
// scores are counted against them, the computer drivers' times and the races' fields of 90 are
// made from them, and the played championships score inside them.
constexpr std::array<std::uint32_t, 3> road_reference_times{1'200, 1'050, 1'300};
constexpr std::uint32_t class_time(std::uint32_t rally, std::uint32_t stage, std::uint32_t car_class) {
    const std::uint32_t reference = road_reference_times[static_cast<std::size_t>(built_in_road(rally, stage))];
    return reference * (10 + car_class) / 10;
}

// The stage's target time for the players' stage scores: its slowest class's reference time, so
// that a player inside it scores the hundredths he is inside it by.
constexpr std::uint32_t stage_target_time(std::uint32_t rally, std::uint32_t stage) { return class_time(rally, stage, 3); }

constexpr std::uint32_t built_in_pack_id = 0x5A454C4B;

// The stage cards' facts of the built-in stages, the project's own choice, true of the demo
// folder's courses: the loose straight (its three stretches dust, wet road and snow: gravel,
// tarmac and snow; no bend: "Fast"), the gravel loop (one bend all the way round: "Twisty"), the
// gravel sprint (no bend: "Fast"). The track entry's words: the
// duration index (into the menus' durations, five minutes a step: a stage takes a minute a mile,
// a stage of seconds the shortest slot, five minutes),
// the temperature (degrees Celsius, the rally's own), the wind (tenths of a mile an hour), the four
// shares (tarmac, snow, gravel, mud) and the turns.
namespace stage_card_facts {
inline constexpr std::size_t duration = 2, temperature = 7, wind = 8, tarmac = 9, snow = 10, gravel = 11, mud = 12,
                             turns = 14;
constexpr std::array<std::int32_t, 6> rally_temperatures{2, 12, 17, 31, -6, 9};
constexpr std::array<std::uint32_t, 6> rally_winds{42, 18, 95, 64, 120, 77};
struct Shares {
    std::uint32_t tarmac, snow, gravel, mud;
};
}  // namespace stage_card_facts
// A stage starts 40 minutes after the one before, the first at 09:00 (hours × 100 + minutes).
constexpr std::uint32_t stage_start_minutes(std::uint32_t stage) { return 9 * 60 + 40 * (stage - 1); }
constexpr std::uint32_t hhmm(std::uint32_t minutes) { return minutes / 60 * 100 + minutes % 60; }
constexpr std::uint32_t stage_start_hhmm(std::uint32_t stage) { return hhmm(stage_start_minutes(stage)); }

// A rally's day, the project's own choice: its six stages in pairs, each pair followed by a
// service area (the last one the day's closing service), which opens 10 minutes after the start
// of the stage before it. A service area's time is the service area screen's: its 30 minutes and
// the 15 minutes of overtime (in seconds), as the time trial's service gives.
struct DayRecord {
    bool service;
    std::uint32_t number;  // the stage's number, or the service area's (1 to 3)
};
constexpr std::array<DayRecord, 9> rally_day{{
    {false, 1}, {false, 2}, {true, 1}, {false, 3}, {false, 4}, {true, 2}, {false, 5}, {false, 6}, {true, 3},
}};
constexpr std::uint32_t service_opens_after = 10, service_seconds = 2'700;

// The two markers of a stage on its rally's map (the stage choices' backdrop, whose map box stands
// in the left half of the 800 x 600 picture under the choices' items), the project's own choice
// that the demo folder's maps are drawn to: the rally's route runs from x 40 to x 370 along the
// box's middle row (y 432) and crosses that row where each of its six stages starts and ends,
// stage n taking the n-th sixth. Each marker (11 pixels square) stands centred on its end of the
// stage: its top left given.
namespace stage_map_marks {
inline constexpr std::int32_t route_start = 40, route_length = 330, middle_row = 432, half_marker = 5;
constexpr std::int32_t stage_end_x(std::uint32_t stages_done) {
    return route_start + route_length * static_cast<std::int32_t>(stages_done) / 6;
}
}  // namespace stage_map_marks

void put_record(std::span<std::uint8_t> record, std::int32_t tag, std::uint32_t number) {
    stages_store::set_field(record, rf::tag, static_cast<std::uint32_t>(tag));
    stages_store::set_field(record, rf::number, number);
    stages_store::set_field(record, rf::pack_id, built_in_pack_id);
}

// Service area n of a rally: it opens after stage 2 n, with the service area screen's time.
void put_service(std::span<std::uint8_t> record, std::uint32_t n) {
    put_record(record, record_tag::service_area, n);
    stages_store::set_field(record, rf::start_hhmm, hhmm(stage_start_minutes(2 * n) + service_opens_after));
    stages_store::set_field(record, rf::service_time, service_seconds);
}

// A rally's first record: its welcome, which carries the rally's title.
void put_welcome(std::span<std::uint8_t> record, std::uint32_t rally, std::uint32_t number) {
    put_record(record, record_tag::welcome, number);
    stages_store::set_field(record, rf::name_string, built_in_texts::first_rally_title + rally);
}

// Stage n of rally r: its track entry, its class times and target time, and as its best-times
// entry its place among the 36 stages, the same in its rally's stage table and in the
// championship table.
void put_stage(std::span<std::uint8_t> record, std::uint32_t rally, std::uint32_t stage) {
    put_record(record, record_tag::stage, stage);
    stages_store::set_field(record, rf::start_hhmm, stage_start_hhmm(stage));
    stages_store::set_field(record, rf::track, stage_entry(rally, stage));
    stages_store::set_field(record, rf::event_slot, 6 * rally + stage - 1);
    namespace marks = stage_map_marks;
    const std::int32_t marks_y = marks::middle_row - marks::half_marker;
    for (std::uint32_t end = 0; end < 2; ++end) {
        const std::int32_t x = marks::stage_end_x(stage - 1 + end) - marks::half_marker;
        stages_store::set_field(record, rf::marker_points + 8 * end, static_cast<std::uint32_t>(x));
        stages_store::set_field(record, rf::marker_points + 8 * end + 4, static_cast<std::uint32_t>(marks_y));
    }
    for (std::uint32_t c = 0; c < 4; ++c) stages_store::set_field(record, rf::class_times + 4 * c, class_time(rally, stage, c));
    stages_store::set_field(record, rf::race_stage, stage_target_time(rally, stage));
}

}  // namespace

void build_stage_tables(StagesStore& store) {
    store.header.set_u32(4, built_in_pack_id);
    // The stage lists read tables 5 down to 0 and 6 up to 11 as rallies 1 to 6.
    for (std::uint32_t t = 0; t < stage_table_count; ++t) {
        const std::span<std::uint8_t> table = table_span(store, 1, t);
        const std::uint32_t r = t < 6 ? 5 - t : t - 6;
        put_welcome(table.first(stage_record_size), r, 0);
        for (std::uint32_t n = 1; n < stage_table_records; ++n)
            put_stage(table.subspan(n * stage_record_size, stage_record_size), r, n);
        stages_store::set_field(table, stage_table_size, 0xFFFFFFFFu);
    }
    // Six sections of eleven records: a welcome record, the rally's day (six stages and three
    // service areas), then the section's end (the last section's end is the end of the last
    // section).
    std::size_t at = 0;
    const std::span<std::uint8_t> championship(store.championship.data(), championship_size);
    for (std::uint32_t section = 0; section < 6; ++section) {
        auto next = [&] { return championship.subspan(at++ * stage_record_size, stage_record_size); };
        put_welcome(next(), section, section);
        for (const DayRecord& day : rally_day) {
            if (day.service) put_service(next(), day.number);
            else put_stage(next(), section, day.number);
        }
        put_record(next(), section == 5 ? record_tag::last_section_end : record_tag::section_end, 0);
    }
    store.championship_end.set_u32(0, 0xFFFFFFFFu);
    // The 36 track entries: each stage's name, its card's two texts, length and course; none is
    // an end mark.
    for (std::uint32_t r = 0; r < 6; ++r) {
        for (std::uint32_t n = 1; n <= 6; ++n) {
            const std::size_t entry = stage_entry(r, n) * track_entry_size;
            store.track_entries.set_u32(entry + 4 * track_word::name_text, built_in_texts::first_stage_name + stage_entry(r, n));
            store.track_entries.set_u32(entry + 4 * track_word::line_text, built_in_texts::first_line_text + r);
            const BuiltInRoad road = built_in_road(r, n);
            const bool loose = road == BuiltInRoad::loose, loop = road == BuiltInRoad::loop;
            store.track_entries.set_u32(entry + 4 * track_word::long_text,
                                        loop ? built_in_texts::bending_long_text : built_in_texts::straight_long_text);
            store.track_entries.set_u32(entry + 4 * track_word::stage_length, stage_length(r, n));
            store.track_entries.set_u32(entry + 4 * track_word::course, stage_course(r, n));
            namespace facts = stage_card_facts;
            const facts::Shares shares = loose ? facts::Shares{33, 33, 34, 0} : facts::Shares{0, 0, 100, 0};
            const auto put = [&](std::size_t word, std::uint32_t value) { store.track_entries.set_u32(entry + 4 * word, value); };
            put(facts::duration, std::max<std::uint32_t>(1, (stage_length(r, n) + 250) / 500));
            put(facts::temperature, static_cast<std::uint32_t>(facts::rally_temperatures[r]));
            put(facts::wind, facts::rally_winds[r]);
            put(facts::tarmac, shares.tarmac);
            put(facts::snow, shares.snow);
            put(facts::gravel, shares.gravel);
            put(facts::mud, shares.mud);
            put(facts::turns, loop ? 1 : 0);
        }
    }
}

}  // namespace zelk::records
