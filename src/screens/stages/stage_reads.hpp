// What the stage screens read of a located stage record: the record itself (a table's end word is
// never a record), its track after the pack check, and the stage name's text id of its track entry.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view end_mark_as_record = "a table's end mark read as a record";
inline constexpr std::string_view record_index_past_end = "a record index past its table's end";
inline constexpr std::uint32_t invalid_velmoro_header = 0x8070DA00;
inline constexpr std::string_view invalid_velmoro_header_text = "Invalid Velmoro Header";
inline constexpr std::uint32_t invalid_stage_id = 0x8070D91A;
inline constexpr std::string_view invalid_stage_id_text = "Invalid Stage ID";

// Record `ref.record` of a stage table (below 7) or of the championship table (below 66); any
// index from the count on, or before the table, is `end_mark_as_record`. A stage table past the
// twelve is a fault of the program.
Result<std::span<const std::uint8_t>> located_stage_record(const records::StagesStore& store,
                                                           const records::StageTableRef& ref);
// The record's track (its low 26 bits) once its pack id is the loaded header's; else the Fatal
// "Invalid Velmoro Header".
Result<std::uint32_t> checked_track(const records::StagesStore& store, std::span<const std::uint8_t> record);
// Word 0 of the referenced record's track entry: the stage name's text id.
Result<std::uint32_t> stage_name_id(const records::StagesStore& store, const records::StageTableRef& ref);

}  // namespace zelk::screens
