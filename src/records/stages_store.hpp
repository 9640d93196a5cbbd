// The stage tables: the loaded track set's header, its 36 track entries, the stage lists' words,
// the championship table of 66 stage records and the twelve stage tables of 7 records, as twelve
// regions in the game's memory order. Regions 3 to 7 are fixed and computed on reading; the
// others are stored. A reader that runs past one region goes on into the next; one that would
// leave the whole chain is refused.
//
// Every record has one layout, 41 little-endian words: its kind (`tag`) in word 0, -1 ending a
// table. A table is its records followed by one end word where the tag of the record past the
// last would stand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::records {

inline constexpr std::size_t stage_record_size = 164;  // 41 words
inline constexpr std::size_t stage_table_count = 12;
inline constexpr std::size_t stage_table_records = 7;
inline constexpr std::size_t stage_table_size = stage_table_records * stage_record_size;  // 1,148
inline constexpr std::size_t stage_table_stride = stage_table_size + 4;                   // with its end word
inline constexpr std::size_t championship_records = 66;
inline constexpr std::size_t championship_size = championship_records * stage_record_size;  // 10,824
inline constexpr std::size_t track_entry_count = 36;
inline constexpr std::size_t track_entry_size = 64;
static_assert(stage_table_size == 1148 && stage_table_stride == 1152 && championship_size == 10824);

// The byte offsets of a record's fields.
namespace record_field {
inline constexpr std::size_t tag = 0, track = 4, pack_id = 8, service_figure = 12, start_hhmm = 16,
                             service_time = 20, class_times = 24, kept_unread_28 = 40, time_trial_speed = 44,
                             fastest_speed = 48, race_stage = 52, name_string = 56, event_slot = 60, number = 64,
                             marker_points = 68, fastest_name = 84, fastest_nation = 116, fastest_car = 120,
                             time_trial_name = 124, time_trial_nation = 156, time_trial_car = 160;
inline constexpr std::size_t name_size = 32;
static_assert(fastest_name + name_size == fastest_nation && time_trial_name + name_size == time_trial_nation);
static_assert(time_trial_car + 4 == stage_record_size);
}  // namespace record_field

// The kinds a record's tag names.
namespace record_tag {
inline constexpr std::int32_t stage = 0, service_area = 1, last_section_end = 3, section_end = 4, welcome = 5,
                              table_end = -1;
}

inline constexpr std::size_t region_count = 12;
inline constexpr std::array<std::size_t, region_count> region_sizes = {
    52, 2304, 4, 20, 16, 28, 28, 28, championship_size, 4, stage_table_count * stage_table_stride, 178};
// The regions from the championship table on: 8, 9, 10 and 11.
inline constexpr std::size_t championship_region = 8;

struct StagesStore {
    Image<52> header;  // word 1: the pack id every record's `pack_id` matches
    Image<2304> track_entries;
    Image<4> region_2;
    Image<championship_size> championship;
    Image<4> championship_end;
    Image<stage_table_count * stage_table_stride> stage_tables;  // each with its end word
    Image<178> byte_area;
};

// Which table a reader reaches: one of the twelve stage tables (kind 1) or the championship table
// (any other kind), and a record of it.
struct StageTableRef {
    std::uint32_t kind = 0;
    std::uint32_t slot = 0;
    std::int32_t record = 0;
    bool stage_table() const { return kind == 1; }
};

// A record holder's name: at most 64 bytes, zero-padded, and its length.
struct HolderName {
    std::array<std::uint8_t, 64> bytes{};
    std::size_t length = 0;
};

// What a player brings to the fastest record.
struct FastestCandidate {
    std::int32_t figure = 0;
    std::uint32_t name_slot = 0, nationality = 0, car_number = 0;
};
using NameOfSlot = std::function<Result<std::array<std::uint8_t, record_field::name_size>>(std::uint32_t slot)>;

// The thirteen tables in the order of the default fill and of the options state: the championship
// table, then stage tables 5 down to 0 and 6 up to 11.
inline constexpr std::array<StageTableRef, 13> thirteen_tables = {{
    {0, 0, 0}, {1, 5, 0}, {1, 4, 0}, {1, 3, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0},
    {1, 6, 0}, {1, 7, 0}, {1, 8, 0}, {1, 9, 0}, {1, 10, 0}, {1, 11, 0},
}};

// The words of a track entry: its stage name's text id, its stage length (hundredths of a mile)
// and the course the race loads.
namespace track_word {
inline constexpr std::size_t name_text = 0, stage_length = 3, long_text = 4, line_text = 5, course = 13;
}
// The texts the built-in tables name, the project's own choice in the stretch of the language
// between the stage names and the day lines: the stages' names (1000 on, in entry order), the
// stage cards' one-line texts (1036 on, one a rally, the same for its six stages), their long
// texts (1042 on: a straight course's 1042, a bending one's 1043) and the rallies' titles (1048 on),
// which the sections' first records and the stage tables' first records carry.
namespace built_in_texts {
inline constexpr std::uint32_t first_stage_name = 1000, first_line_text = 1036, first_long_text = 1042,
                               first_rally_title = 1048, rallies = 6;
inline constexpr std::uint32_t straight_long_text = first_long_text, bending_long_text = first_long_text + 1;
}
inline constexpr std::uint32_t track_bits = 0x3FFFFFF;  // of a record's `track`: the entry
inline constexpr std::string_view track_field_past = "a track entry's field past the stage tables";

namespace stages_store {

std::size_t table_records(std::uint32_t kind);
// The records of a table and its end word (a slot past 11 is a bounds panic).
std::vector<std::uint8_t> read_stage_records(const StagesStore& store, std::uint32_t kind, std::uint32_t slot);
// The word at a byte offset of one record: off a dword "a record's field off a dword", past 163
// "a record's field past its end".
Result<std::int32_t> record_word_at(std::span<const std::uint8_t> record, std::size_t byte);
// Record `ref.record` of its table for reading or writing: 0..count-1 pass, the count is the end
// mark ("a table's end mark read as a record"), past it "a record index past its table's end".
Result<std::span<const std::uint8_t>> record_of(const StagesStore& store, const StageTableRef& ref);
Result<std::span<std::uint8_t>> record_mut(StagesStore& store, const StageTableRef& ref);
std::int32_t field_i32(std::span<const std::uint8_t> record, std::size_t at);
void set_field(std::span<std::uint8_t> record, std::size_t at, std::uint32_t value);

// `which` 0 the fastest record's holder, else the time trial's.
Result<HolderName> record_holder_name(const StagesStore& store, const StageTableRef& ref, std::uint32_t which);

// Word `row` of a region in memory order (region 11 read as bytes 4r..4r+3).
std::uint32_t chain_word(const StagesStore& store, std::size_t region, std::size_t row);

// The name text id of the first of the 36 track entries whose course word is `course` (a race's
// course, as the race settings keep it); none when no entry loads that course.
std::optional<std::uint32_t> course_name_text(const StagesStore& store, std::uint32_t course);

// Word `word` of the entry of a record's track (its low 26 bits): tracks 0..35 are the track
// entries; a larger track reads on through the regions after them, and a word past the chain is
// refused with `track_field_past`.
Result<std::uint32_t> track_entry_word(const StagesStore& store, std::uint32_t track, std::size_t word);
// The four bytes at a position counted from the championship table, each from the region that
// holds it; none when a byte lies past region 11.
std::optional<std::uint32_t> chain_dword_at(const StagesStore& store, std::uint64_t pos);

// A record's two holders, each its name, nation, car and speed fields.
struct HolderFields {
    std::size_t name, nation, car, speed;
};
inline constexpr HolderFields fastest_holder{record_field::fastest_name, record_field::fastest_nation,
                                             record_field::fastest_car, record_field::fastest_speed};
inline constexpr HolderFields time_trial_holder{record_field::time_trial_name, record_field::time_trial_nation,
                                                record_field::time_trial_car, record_field::time_trial_speed};

// Makes the candidate the holder when its figure is greater, signed (a tie keeps the holder); a
// name slot off 1..4: "a player without a name"; `name_of`'s refusal is returned. Every check
// comes before the record changes.
Status update_holder(StagesStore& store, const StageTableRef& ref, const HolderFields& holder,
                     const FastestCandidate& candidate, const NameOfSlot& name_of);
// The fastest record's holder; `current_player` past 3: "a current player past 3".
Status update_fastest(StagesStore& store, const StageTableRef& ref, std::uint32_t current_player,
                      const FastestCandidate& candidate, const NameOfSlot& name_of);

// A table's records without its end word, and back: whole 164-byte pieces are written from the
// front, at most the table's count; a trailing part of a record and the end word are not touched.
std::vector<std::uint8_t> table_bytes(const StagesStore& store, std::uint32_t kind, std::uint32_t slot);
void set_table_bytes(StagesStore& store, std::uint32_t kind, std::uint32_t slot, std::span<const std::uint8_t> bytes);
std::size_t table_size(std::uint32_t kind);

}  // namespace stages_store

// The built-in stage tables: six rallies of six stages, stage n of rally r on track entry
// 6 r + n - 1, whose course is 10 (r + 2) + n; in twelve stage tables and the championship
// table's six sections, every record's pack id the header's, with its class times and its
// entry's stage length.
void build_stage_tables(StagesStore& store);

}  // namespace zelk::records
