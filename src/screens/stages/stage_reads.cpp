/*
 * Holds the checked steps from a table reference to a stage's name: located_stage_record gives the
 * record, checked_track its track, and stage_name_id joins the two and reads the name word.
 */
#include "screens/stages/stage_reads.hpp"

#include <fmt/format.h>

namespace zelk::screens {

Result<std::span<const std::uint8_t>> located_stage_record(const records::StagesStore& store,
                                                           const records::StageTableRef& ref) {
    // A slot out of range panics, while a record out of range below is an ordinary refusal that
    // the caller receives.
    if (ref.stage_table() && ref.slot >= records::stage_table_count)
        panic(fmt::format("a stage table past the twelve: {}", ref.slot));
    const auto count = static_cast<std::int64_t>(records::stages_store::table_records(ref.kind));
    // A record equal to count is refused too, as that position holds the end word and not a
    // record.
    if (ref.record < 0 || ref.record >= count) return Error::bad_input(std::string(end_mark_as_record));
    return records::stages_store::record_of(store, ref);
}

Result<std::uint32_t> checked_track(const records::StagesStore& store, std::span<const std::uint8_t> record) {
    const auto pack = static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::pack_id));
    // The record's pack id has to match the store header's before its track is used. The track
    // field is then masked, so bits outside track_bits never reach the track lookup.
    if (pack != store.header.u32(4))
        return Error::fatal(invalid_velmoro_header, std::string(invalid_velmoro_header_text));
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::track)) &
           records::track_bits;
}

Result<std::uint32_t> stage_name_id(const records::StagesStore& store, const records::StageTableRef& ref) {
    const auto record = ZELK_TRY(located_stage_record(store, ref));
    const std::uint32_t track = ZELK_TRY(checked_track(store, record));
    return records::stages_store::track_entry_word(store, track, records::track_word::name_text);
}

}  // namespace zelk::screens
