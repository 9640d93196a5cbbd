/*
 * Makes up table contents from drivers drawn with the random word of the context. Best scores and
 * entries go straight into their tables through fill_table. Best times take two steps: stage_entry
 * or fill_rally_tables builds a MadeUpTimes value in memory, and fill_made_up_times then copies
 * its lists to the tables they target. The draws share one random word, so their number and order
 * decide which drivers appear. An error while building leaves the tables as they were, but one in
 * fill_made_up_times can come after earlier lists were written.
 */
#include "saves/default_fills.hpp"

#include <string>

#include "logfile/game_log.hpp"
#include "owners/access.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::saves {

namespace {

Error error(std::string_view text) {
    return Error::bad_input(std::string(text));
}

std::uint32_t next(DefaultsContext& context) {
    return math::next_random(context.random);
}

void log(DefaultsContext& context, std::string_view text, bool line_end = false) {
    if (context.sink) context.sink({text, std::nullopt, line_end});
}
void log(DefaultsContext& context, std::int32_t number, bool line_end = false) {
    if (context.sink) context.sink({{}, number, line_end});
}

// Least significant byte first, whatever the host's own order: 0x01020304 is stored as 04 03 02
// 01.
void put_u32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}
// Writes the name's bytes alone, with no terminator or padding. There is no length check here, so
// the name must already be known to fit its field; driver_for_table refuses names over 32 bytes.
void put_name(std::span<std::uint8_t> bytes, std::size_t at, std::string_view name) {
    for (std::size_t k = 0; k < name.size(); ++k) bytes[at + k] = static_cast<std::uint8_t>(name[k]);
}
// The reverse of put_u32. The top byte is widened to unsigned first, because a byte promoted to
// int and shifted by 24 could reach the sign bit.
std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// The checkpoint count of stage s (0..35), from the blocks store.
std::uint32_t checkpoint_count(Session& session, std::uint32_t stage) {
    using namespace race::blocks_store;
    return blocks_store_ref(session)->u32(word_at(stage_counts_word + stage));
}

// Picks the drivers first, so a driver error leaves the table untouched; then writes each pick.
template <typename Pick, typename Write>
Status fill_table(DefaultsContext& context, TypedTable& table, std::size_t count, std::string_view no_table,
                  Pick&& pick, Write&& write) {
    // Tested before the picks, so a missing table uses up no random numbers.
    if (!table.exists()) return error(no_table);
    std::vector<DriverForTable> drivers;
    for (std::size_t k = 0; k < count; ++k) drivers.push_back(ZELK_TRY(driver_for_table(context, pick(k))));
    return table.with_records([&](TableRecords& records) {
        for (std::size_t k = 0; k < count; ++k) write(records, k, drivers[k]);
    });
}

constexpr std::string_view dashes = "-----------------------------------------------------";
static_assert(dashes.size() == 53);

}  // namespace

LogSink game_log_sink() {
    return [](const LogItem& item) {
        if (item.number) {
            logfile::write_line(strings::format::signed_number_text(*item.number, 0, 0), item.line_end, 1);
        } else {
            // Without a NUL, find gives npos and substr keeps the whole text.
            std::string_view text = item.text.substr(0, item.text.find('\0'));
            logfile::write_line(text, item.line_end, 1);
        }
    };
}

// Goes from a driver's index to its record, from the record's first word to a name entry, and from
// there to the text id of the name. The entry need not equal the index. The words are taken in one
// read of the table, so they belong to the same state of the record.
Result<DriverForTable> driver_for_table(DefaultsContext& context, std::uint32_t index) {
    if (index >= owners::driver_count) return error("a driver past the 180");
    auto [entry, word2, word5, word6] = system::owner::read(context.drivers, [&](const DriversTable& t) {
        std::size_t at = std::size_t{index} * driver_record_size;
        return std::array<std::uint32_t, 4>{t.u32(at), t.u32(at + 8), t.u32(at + 20), t.u32(at + 24)};
    });
    // Both limits refuse the entry and differ in their message. The wider one has to come first,
    // or the narrower one would catch its cases too.
    if (entry >= 1024) return error("a driver whose name entry is far past the table");
    if (entry >= owners::driver_count) return error("a driver's name entry past the 180");
    // The checks above keep the sum well inside 16 bits; entry 10 gives text id 1455.
    const std::uint16_t id = static_cast<std::uint16_t>(first_driver_name + entry);
    std::string name = ZELK_TRY(context.text(id));
    // A longer name would run into the next value: in a best-score record the name starts at byte
    // 24 and another number at byte 56.
    if (name.size() > 32) return error("a driver's name longer than its place");
    return DriverForTable{std::move(name), PlayerNameRef::decode(id), word2, word5, word6};
}

Status fill_best_scores(DefaultsContext& context, TypedTable& scores) {
    // Group g draws from bases[g] to bases[g] + spans[g] - 1, that is drivers 0..89, 90..139,
    // 140..169 and 170..179. A draw of 95 in group 1 gives 95 % 50 + 90 = 135.
    constexpr std::uint32_t spans[] = {90, 50, 30, 10}, bases[] = {0, 90, 140, 170};
    return fill_table(
        context, scores, 50, "no table of best scores",
        [&](std::size_t k) {
            std::size_t group = k / 10;
            if (group == 4) return next(context) % 179;
            // This draw is thrown away but still moves the random sequence on. Rows of the first
            // four groups therefore take two draws and the last ten rows one, 90 in all; dropping
            // it would change the picks that follow.
            next(context);
            return next(context) % spans[group] + bases[group];
        },
        [](TableRecords& records, std::size_t k, const DriverForTable& driver) {
            auto record = records.record(k);
            put_u32(record, 8, driver.word5);
            put_u32(record, 12, driver.word6);
            put_u32(record, 16, driver.word2);
            put_name(record, 24, driver.name);
            // Falls from 50 to 41 within a group of ten, then starts again at 50 for the next
            // group.
            put_u32(record, 56, static_cast<std::uint32_t>(50 - k % 10));
        });
}

Status fill_entries(DefaultsContext& context, TypedTable& entries) {
    return fill_table(
        context, entries, 70, "no table", [&](std::size_t) { return next(context) % 170; },
        [](TableRecords& records, std::size_t k, const DriverForTable& driver) {
            auto record = records.record(k);
            put_u32(record, 8, driver.word5);
            // The name reference goes into refs, at the record's own index, and not into the
            // record's bytes.
            records.refs[k] = driver.ref;
            put_u32(record, 16, driver.word6);
            // Falls by 2739 a row and restarts every ten rows: 100000 for the first of a group,
            // 75349 for the tenth.
            put_u32(record, 20, static_cast<std::uint32_t>(100000 - 2739 * (k % 10)));
            put_u32(record, 28, driver.word2);
            put_name(record, 32, driver.name);
        });
}

Result<MadeUpRow> made_up_row(DefaultsContext& context, std::uint32_t time, std::uint32_t stage, bool with_checkpoints) {
    MadeUpRow row;
    if (with_checkpoints) {
        log(context, dashes, true);
        log(context, "guesscheckpointtimes:start", true);
        log(context, "passing:(time:ebx)");
        log(context, static_cast<std::int32_t>(time));
        log(context, "(stage:eax)");
        log(context, static_cast<std::int32_t>(stage), true);
        // A stage past 35 has no count to look up. Its row keeps sixteen zeros, which are still
        // logged and marked as present below.
        if (stage <= 35) {
            std::uint32_t m = checkpoint_count(context.session, stage);
            // The count divides the time below, so zero is refused; a count above sixteen would
            // write past the row's array.
            if (m == 0) return error("a stage with no checkpoints");
            if (m >= 17) return error("a stage with more than sixteen checkpoints");
            // Checkpoint k gets k/m of the time, rounded down, and the last gets the whole time:
            // 90000 with m = 4 gives 22500, 45000, 67500 and 90000. The product is taken in 64
            // bits because time * k can exceed 32. Places after the m-th stay zero.
            for (std::uint32_t k = 1; k <= m; ++k)
                row.checkpoints[k - 1] = static_cast<std::uint32_t>(std::uint64_t{time} * k / m);
        }
        log(context, "testcheckdata");
        for (std::size_t k = 0; k < 16; ++k)
            log(context, static_cast<std::int32_t>(row.checkpoints[k]), k == 7 || k == 15);
        log(context, "guesscheckpointtimes:done", true);
        log(context, dashes, true);
        row.has_checkpoints = true;
    }
    // Drawn after the checkpoint guesses, so a refused checkpoint count spends no random number
    // for this row.
    row.driver = ZELK_TRY(driver_for_table(context, next(context) % 170));
    row.time = time;
    return row;
}

Result<std::vector<MadeUpRow>> made_up_rows(DefaultsContext& context, std::uint32_t count, std::uint32_t first,
                                            std::uint32_t step, std::uint32_t stage, bool with_checkpoints) {
    // Times rise evenly from the first: 84000 with step 139 and ten rows ends at 84000 + 9 * 139 =
    // 85251. The first refused row ends the list with its error.
    std::vector<MadeUpRow> rows;
    for (std::uint32_t i = 0; i < count; ++i)
        rows.push_back(ZELK_TRY(made_up_row(context, first + step * i, stage, with_checkpoints)));
    return rows;
}

Result<MadeUpTimes> stage_entry(DefaultsContext& context, std::span<const std::uint8_t> groups, std::size_t group_count,
                                bool flag) {
    MadeUpTimes times;
    std::size_t entries = group_count * 6;
    // A span too short for its count is treated as a caller's mistake and panics, while bad values
    // inside the entries come back as errors.
    if (groups.size() < entries * stage_entry_size) panic("stage entries past their groups");
    for (std::size_t e = 0; e < entries; ++e) {
        auto entry = groups.subspan(e * stage_entry_size, stage_entry_size);
        std::uint32_t time = word(entry, 12), stage = word(entry, 20);
        if (stage > 35) return error("a stage past the table");
        auto rows = ZELK_TRY(made_up_rows(context, 10, time + 24000, 139, flag ? 0 : stage, false));
        // Stage 3 owns rows 30..39. Entries that name the same stage target the same rows, and the
        // later list is written last.
        times.lists.push_back({std::move(rows), 0, stage * 10, 0});
    }
    return times;
}

Result<MadeUpTimes> fill_rally_tables(DefaultsContext& context, std::span<const std::uint8_t> entries,
                                      std::size_t entry_count, bool time_choice,
                                      const std::array<std::uint8_t, 6>& rally_flags, bool with_checkpoints) {
    if (entries.size() < entry_count * stage_entry_size) panic("stage entries past their list");
    auto entry = [&](std::size_t e) { return entries.subspan(e * stage_entry_size, stage_entry_size); };
    MadeUpTimes times;
    // Each row with checkpoints replaces the set kept before it, so the last such row made is the
    // one that remains.
    auto keep_checkpoints = [&](const std::vector<MadeUpRow>& rows) {
        for (const MadeUpRow& row : rows)
            if (row.has_checkpoints) times.kept_checkpoints = row.checkpoints;
    };
    std::uint32_t stages = 0;
    for (std::size_t e = 0; e < entry_count; ++e) {
        // The first word is the entry's kind: 0 is a stage and 2 closes a rally. Other kinds add
        // neither rows nor time.
        if (word(entry(e), 0) != 0) continue;
        std::uint32_t first = (time_choice ? word(entry(e), 12) : word(entry(e), 16)) + 24000;
        std::uint32_t stage = time_choice ? word(entry(e), 8) : 0;
        auto rows = ZELK_TRY(made_up_rows(context, 10, first, 159, stage, with_checkpoints));
        keep_checkpoints(rows);
        // Rows are placed by the count of stages met so far, not by the entry's index: kinds 0, 2,
        // 0 fill rows from 0 and from 10.
        times.lists.push_back({std::move(rows), 0, stages * 10, 0});
        ++stages;
    }
    if (stages == 0) return error("no stages");

    // Sums the stage times plus 182 for each stage and starts again at a rally's end: stages of
    // 60000 and 50000 give 110364. With time_choice set no rally rows are made and the sum alone
    // is kept.
    std::uint32_t sum = 0;
    if (time_choice) {
        for (std::size_t e = 0; e < entry_count; ++e) {
            if (word(entry(e), 0) == 2) sum = 0;
            else if (word(entry(e), 0) == 0) sum += word(entry(e), 12) + 182;
        }
    } else {
        std::uint32_t rally = 0;
        for (std::size_t e = 0; e < entry_count; ++e) {
            std::uint32_t kind = word(entry(e), 0);
            if (kind == 0) sum += word(entry(e), 12) + 182;
            if (kind != 2) continue;
            // Must come before the flag is read, since rally_flags has six elements and index 6
            // would be past its end.
            if (rally == 6) return error("more rallies than tables for them");
            if (rally_flags[rally] == 0) return error("a rally without its table");
            auto rows = ZELK_TRY(made_up_rows(context, 20, sum, 178, 0, with_checkpoints));
            keep_checkpoints(rows);
            // Rally r goes to target r + 1, because target 0 is the stage table, and its times go
            // into column 1.
            times.lists.push_back({std::move(rows), rally + 1, 0, 1});
            ++rally;
            sum = 0;
        }
    }
    // What is left is the time of the stages after the last rally's end. It is zero when none
    // follow, and that zero is still a present value that gets written out.
    times.rally_total = sum;
    return times;
}

Status fill_made_up_times(MadeUpTargets& targets, const MadeUpTimes& times) {
    auto write_row = [](std::span<std::uint8_t> row, const MadeUpRow& made, std::uint32_t column, bool with_ref) {
        // Column 0 is the word at byte 20 and column 1 the word at 24. The word at 28 is written
        // next, so a column of 2 would be overwritten.
        put_u32(row, 20 + 4 * column, made.time);
        put_u32(row, 28, made.driver.word2);
        put_u32(row, 8, made.driver.word5);
        put_u32(row, 16, made.driver.word6);
        put_u32(row, 80, 11);
        if (made.has_checkpoints)
            for (std::size_t k = 0; k < 16; ++k) put_u32(row, 92 + 4 * k, made.checkpoints[k]);
        // Rally rows carry the encoded name reference in their own bytes; rows of target 0 get it
        // through refs instead.
        if (with_ref) put_u32(row, 12, made.driver.ref.encode());
        put_name(row, 32, made.driver.name);
    };
    for (const MadeUpList& list : times.lists) {
        if (list.target >= targets.target_count) return error("a made-up time past its table");
        if (list.target == 0) {
            if (!targets.rows) return error("a made-up time past its table");
            // The callback returns nothing, so a refusal inside it is carried out in this variable
            // and raised once with_records has finished.
            Status status = ok();
            ZELK_TRY(targets.rows->with_records([&](TableRecords& records) {
                for (std::size_t i = 0; i < list.rows.size(); ++i) {
                    std::size_t r = list.first_row + i;
                    if (r >= records.count) {
                        status = error("a made-up time past its table");
                        return;
                    }
                    write_row(records.record(r), list.rows[i], list.column, false);
                    records.refs[r] = list.rows[i].driver.ref;
                }
            }));
            ZELK_TRY(status);
            continue;
        }
        // Targets 1..6 map to elements 0..5. The target_count test above guards this index, so
        // that count must not exceed 7.
        InlineSection<RallyList>* rally = targets.rally_lists[list.target - 1];
        if (!rally) return error("a made-up time past its table");
        auto image = rally->write();
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            std::size_t r = list.first_row + i;
            if (r >= rally_list_rows) return error("a made-up time past its table");
            if (list.rows[i].driver.name.size() > 32) return error("a made-up name longer than the name field");
            write_row(image->bytes_mut(r * best_time_row_size, best_time_row_size), list.rows[i], list.column, true);
        }
    }
    // Reached only after all lists were placed. A value that is absent, or that has no
    // destination, is skipped.
    if (times.rally_total && targets.rally_total) *targets.rally_total = *times.rally_total;
    if (times.kept_checkpoints && targets.checkpoint_times) *targets.checkpoint_times = *times.kept_checkpoints;
    return ok();
}

}  // namespace zelk::saves
