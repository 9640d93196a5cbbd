/*
 * Writes the best lists as bytes and reads them back: three counted lists of rows, then an
 * optional tyre change entry. The writer and the reader spell out the same field order separately,
 * so a change to one needs the same change in the other. Reading first takes in the whole section
 * and then runs the three list checks, so a section cut short is reported as damaged before any
 * row's values are judged. The writer checks nothing and relies on its caller for valid rows.
 */
#include "saves/code/best_section.hpp"

namespace zelk::saves::code {

namespace {

constexpr std::uint32_t most_rows = 4096;
// The largest value a 16-bit list or place number holds. Without this limit the casts below would
// wrap, turning 70,000 into 4,464.
constexpr std::uint32_t most_number = 65'535;
constexpr std::size_t lists_a_table = 64;

CodeStatus check_best_times(const std::vector<BestTimeRow>& rows) {
    for (const BestTimeRow& row : rows) {
        // This test has to come first, because the next one uses the table as an index into the
        // record sizes.
        if (row.table >= best_time_record_sizes.size())
            return SaveCodeError::refused("a best time of a table there is not");
        // The exact size is settled before check_time_values runs, since that reads at fixed
        // offsets without looking at the record's length.
        if (row.record.size() != best_time_record_sizes[row.table] || row.list >= lists_a_table)
            return SaveCodeError::refused("a best time of the wrong size or list");
        if (!check_time_values(row.record, layout_of_table(row.table)))
            return SaveCodeError::refused("a best time with a value out of its range");
    }
    return {};
}

CodeStatus check_rally_times(const std::vector<RallyTimeRow>& rows) {
    for (const RallyTimeRow& row : rows) {
        // Rallies run from 0 to 5 with lists 0 and 1. Here too the size test must precede the
        // reading of values.
        if (row.rally > 5 || row.list > 1 || row.record.size() != rally_time_record_size)
            return SaveCodeError::refused("a rally time of the wrong place or size");
        if (!check_time_values(row.record, TimeLayout::B))
            return SaveCodeError::refused("a rally time with a value out of its range");
    }
    return {};
}

CodeStatus check_stage_records(const std::vector<StageRecordRow>& rows) {
    for (const StageRecordRow& row : rows) {
        // The number field could hold up to 65,535, but places stop at 255.
        if (row.kind > 1 || row.table > 11 || row.number >= 256)
            return SaveCodeError::refused("a stage record of a place there is not");
        if (row.record.size() != stage_record_size)
            return SaveCodeError::refused("a stage record of the wrong size");
        // Each offset marks a 32-byte holder name. is_name is stricter than the name test for
        // times: it wants a zero within the 32 bytes, so a name filling the whole field is
        // refused.
        for (const std::size_t at : stage_holder_names)
            if (!is_name(std::span(row.record).subspan(at, 32)))
                return SaveCodeError::refused(holder_name_not_one);
    }
    return {};
}

// The reader hands out views into the payload, and read_save_code drops its payload on return, so
// rows must own their bytes.
CodeBytes copied(std::span<const std::uint8_t> bytes) {
    return CodeBytes(bytes.begin(), bytes.end());
}

}  // namespace

// The layout tells where each field lies, and all five numbers are little-endian 32-bit words. The
// record must be long enough for its layout: neither u32_at nor subspan checks bounds, which is
// why callers compare the size first.
bool check_time_values(std::span<const std::uint8_t> record, TimeLayout layout) {
    const TimeFields f = time_fields(layout);
    return u32_at(record, f.player) <= 4 && u32_at(record, f.at_most_255) <= 255 &&
           u32_at(record, f.at_most_1023) <= 1023 && u32_at(record, f.second_at_most_255) <= 255 &&
           u32_at(record, f.at_most_1) <= 1 && is_time_name(record.subspan(f.name, 32));
}

void put_best_lists(CodeBytes& out, const BestLists& best) {
    // The count goes ahead of the rows even when it is 0, as nothing else marks where a list ends.
    put_number(out, static_cast<std::uint32_t>(best.best_times.size()));
    for (const BestTimeRow& row : best.best_times) {
        out.push_back(row.table);
        put_number(out, row.list);
        put_run(out, row.record);
    }
    put_number(out, static_cast<std::uint32_t>(best.rally_times.size()));
    for (const RallyTimeRow& row : best.rally_times) {
        out.push_back(row.rally);
        out.push_back(row.list);
        put_run(out, row.record);
    }
    put_number(out, static_cast<std::uint32_t>(best.stage_records.size()));
    for (const StageRecordRow& row : best.stage_records) {
        out.push_back(row.kind);
        out.push_back(row.table);
        put_number(out, row.number);
        put_run(out, row.record);
    }
    // One byte tells whether an entry follows: 0 ends the section, 1 is followed by the holder's
    // name and the time. The name has no length in front because the reader takes a fixed 32
    // bytes.
    if (!best.tyre_change) {
        out.push_back(0);
        return;
    }
    out.push_back(1);
    put_bytes(out, best.tyre_change->holder);
    put_number(out, best.tyre_change->time);
}

CodeResult<BestLists> read_best_lists(PayloadReader& reader) {
    BestLists best;
    best.best_times = ZELK_TRY(
        read_rows<BestTimeRow>(reader, most_rows, "too many best times", [&]() -> CodeResult<BestTimeRow> {
            BestTimeRow row;
            row.table = ZELK_TRY(reader.byte());
            row.list = static_cast<std::uint16_t>(
                ZELK_TRY(reader.count(most_number, "a best time of a list there is not")));
            // The size given here is just an upper limit for the run; the exact size for the row's
            // own table is checked by check_best_times once all lists are in.
            row.record = copied(ZELK_TRY(reader.run(best_time_record_sizes[1])));
            return row;
        }));
    best.rally_times = ZELK_TRY(
        read_rows<RallyTimeRow>(reader, most_rows, "too many rally times", [&]() -> CodeResult<RallyTimeRow> {
            RallyTimeRow row;
            row.rally = ZELK_TRY(reader.byte());
            row.list = ZELK_TRY(reader.byte());
            row.record = copied(ZELK_TRY(reader.run(rally_time_record_size)));
            return row;
        }));
    best.stage_records = ZELK_TRY(read_rows<StageRecordRow>(
        reader, most_rows, "too many stage records", [&]() -> CodeResult<StageRecordRow> {
            StageRecordRow row;
            row.kind = ZELK_TRY(reader.byte());
            row.table = ZELK_TRY(reader.byte());
            row.number = static_cast<std::uint16_t>(
                ZELK_TRY(reader.count(most_number, "a stage record of a place there is not")));
            row.record = copied(ZELK_TRY(reader.run(stage_record_size)));
            return row;
        }));
    if (ZELK_TRY(reader.byte()) == 1) {
        TyreChangeEntry tyre;
        tyre.holder = ZELK_TRY(reader.name());
        tyre.time = ZELK_TRY(reader.number());
        best.tyre_change = tyre;
    }
    // These checks stand between raw bytes and the caller: the row readers above limit counts and
    // lengths but accept any table, rally or kind byte.
    ZELK_TRY(check_best_times(best.best_times));
    ZELK_TRY(check_rally_times(best.rally_times));
    ZELK_TRY(check_stage_records(best.stage_records));
    return best;
}

}  // namespace zelk::saves::code
