/*
 * Reads and writes the records section of the document. Stage records and best times are raw
 * fixed-size records described by the two key tables here, while the section around them goes
 * through ordinary field rules. Events and rallies are maps from a key to a list of such records,
 * and championship is a single list.
 */
#include "zelk/core/options/records_document.hpp"

#include "zelk/core/options/record.hpp"

namespace zelk::options::document {

namespace {

using enum Cell;

// The row order is both the order of writing and the positions in the array form, so a row
// inserted in the middle shifts the meaning of arrays. Offsets may jump: class_times fills 0x18 to
// 0x27, and the four bytes after it belong to the last row, which is not required and so is
// omitted when zero.
const RawKey stage_keys[] = {
    {"tag", I32, 0x00},
    {"track", U32, 0x04},
    {"pack_id", U32, 0x08},
    {"service_figure", U32, 0x0C},
    {"start_hhmm", U32, 0x10},
    {"service_time", U32, 0x14},
    {"class_times", I32, 0x18, 4},
    {"time_trial_speed", I32, 0x2C},
    {"fastest_speed", I32, 0x30},
    {"race_stage", U32, 0x34},
    {"name_string", U32, 0x38},
    {"event_slot", U32, 0x3C},
    {"number", U32, 0x40},
    {"marker_points", I32, 0x44, 4},
    {"fastest_name", Name, 0x54},
    {"fastest_nation", U32, 0x74},
    {"fastest_car", U32, 0x78},
    {"time_trial_name", Name, 0x7C},
    {"time_trial_nation", U32, 0x9C},
    {"time_trial_car", U32, 0xA0},
    {"kept_unread_28", U32, 0x28, 0, 0, false},
};

// Offsets are decimal here, though the 48 in `kept_unread_48` matches its offset 72 in
// hexadecimal. The 16 four-byte checkpoint times run from 92 up to 156.
const RawKey best_time_keys[] = {
    {"first", I32, 0},
    {"player", U32, 4},
    {"nationality", U32, 8},
    {"name_id", U32, 12},
    {"car", U32, 16},
    {"key", I32, 20},
    {"rally_time", I32, 24},
    {"group", U32, 28},
    {"name", Name, 32},
    {"mark", U32, 64},
    {"figure", U32, 68},
    {"entered", U32, 76},
    {"cheats", U32, 80},
    {"sealed_time", I32, 84, 2},
    {"checkpoint_times", I32, 92, 16},
    {"kept_unread_48", U32, 72},
};

// The buffer size and the layout use the same constant; offsets are checked against the buffer, so
// the two must stay equal.
Read<BestTimeView> read_best_time(const Value& value) {
    return read_raw_view<best_time_record_bytes>(value, best_time_layout);
}

// A table of lists under any keys (the events and the rallies): "a map", each key in the path.
template <typename T>
Read<std::map<std::string, std::vector<T>>> read_keyed_lists(const Value& value, ValueReader<T> element) {
    if (!value.is_table()) return invalid_type(found_text(value), "a map");
    // The map sorts its keys, so events and rallies are written back in key order, not in the
    // order they were read.
    std::map<std::string, std::vector<T>> out;
    for (const auto& [key, item] : value.as_table()) {
        out[key] = ZELK_TRY(at_key(key, read_list<T>(item, element)));
    }
    return out;
}

// All five keys are required, so write_records puts each of them even if its list or map is empty.
const std::array<FieldRule<RecordsView>, 5> records_rules{
    required<&RecordsView::tyre_change_holder, read_string>("tyre_change_holder"),
    required<&RecordsView::tyre_change_time, read_u32>("tyre_change_time"),
    required<&RecordsView::championship, read_stage_record_list>("championship"),
    required<&RecordsView::events, read_event_records>("events"),
    required<&RecordsView::rallies, read_rallies>("rallies"),
};

// N comes from the records alone, so the compiler does not notice a layout meant for another
// record size.
template <std::size_t N>
Value raw_list_value(const std::vector<RawView<N>>& records, const RawLayout& layout) {
    Array items;
    for (const RawView<N>& record : records) {
        Table table;
        write_raw(table, layout, record.bytes.all(), record.names);
        items.emplace_back(std::move(table));
    }
    return Value(std::move(items));
}

}  // namespace

// The type name goes into error texts, as in "struct StageRecordView with 21 elements" for an
// array that is too short.
const RawLayout stage_record_layout{"StageRecordView", stage_keys, stage_record_bytes};
const RawLayout best_time_layout{"BestTimeView", best_time_keys, best_time_record_bytes};

Read<StageRecordView> read_stage_record(const Value& value) {
    return read_raw_view<stage_record_bytes>(value, stage_record_layout);
}

Read<std::vector<StageRecordView>> read_stage_record_list(const Value& value) {
    return read_list<StageRecordView>(value, read_stage_record);
}

Read<std::map<std::string, std::vector<StageRecordView>>> read_event_records(const Value& value) {
    return read_keyed_lists<StageRecordView>(value, read_stage_record);
}

Read<std::map<std::string, std::vector<BestTimeView>>> read_rallies(const Value& value) {
    return read_keyed_lists<BestTimeView>(value, read_best_time);
}

Read<RecordsView> read_records(const Value& value) { return read_record(value, "RecordsView", records_rules); }

Value write_stage_records(const std::vector<StageRecordView>& records) {
    return raw_list_value(records, stage_record_layout);
}

// Adds `rallies` to a table the caller owns, which lets write_records use it for one key of its
// own table.
void write_rallies(Table& records, const std::map<std::string, std::vector<BestTimeView>>& rallies) {
    Table table;
    for (const auto& [key, list] : rallies) put(table, key, raw_list_value(list, best_time_layout));
    put(records, "rallies", Value(std::move(table)));
}

void write_records(Table& document, const RecordsView& records) {
    Table table;
    put(table, "tyre_change_holder", Value(records.tyre_change_holder));
    put(table, "tyre_change_time", integer_value(records.tyre_change_time));
    put(table, "championship", write_stage_records(records.championship));
    Table events;
    for (const auto& [key, list] : records.events) put(events, key, write_stage_records(list));
    put(table, "events", Value(std::move(events)));
    write_rallies(table, records.rallies);
    put(document, "records", Value(std::move(table)));
}

}  // namespace zelk::options::document
