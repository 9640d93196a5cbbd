// The readers and writers of the options document's `records` table, over its TOML values.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zelk/core/options/raw_records_document.hpp"
#include "zelk/core/options/records.hpp"

namespace zelk::options::document {

Read<StageRecordView> read_stage_record(const Value& value);
Read<std::vector<StageRecordView>> read_stage_record_list(const Value& value);
// The map sorts events by their keys' bytes, so the document's own order is not kept.
Read<std::map<std::string, std::vector<StageRecordView>>> read_event_records(const Value& value);
Read<std::map<std::string, std::vector<BestTimeView>>> read_rallies(const Value& value);
Read<RecordsView> read_records(const Value& value);

// Returns a value without a key, so it fits the championship's list and an event's alike; the
// caller places it.
Value write_stage_records(const std::vector<StageRecordView>& records);
// Takes the `records` table itself, where write_records takes the document around it.
void write_rallies(Table& records, const std::map<std::string, std::vector<BestTimeView>>& rallies);
void write_records(Table& document, const RecordsView& records);

}  // namespace zelk::options::document
