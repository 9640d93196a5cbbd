/*
 * Puts a stage result into an event's block of best times and then moves it to its rank.
 * write_stage_best_time replaces the block's last row, and exchange_stage_best_name runs the
 * ranking pass over the same block, so the write has to come first. Both reach the rows through
 * with_row_block, which refuses an event past the table.
 */
#include "saves/stage_best_times.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "owners/access.hpp"
#include "saves/rankings.hpp"

namespace zelk::saves::best_time_row {

namespace {

// The span gives the same place in both rows, so source and target must share one layout.
void copy_span(std::span<std::uint8_t> to, std::span<const std::uint8_t> from, Span span) {
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(span.at), span.length,
                to.begin() + static_cast<std::ptrdiff_t>(span.at));
}

}  // namespace

std::int32_t time_of(std::span<const std::uint8_t> row) {
    std::int32_t value = 0;
    // The row is plain bytes with no promised alignment, so the value is copied out and not read
    // through a cast pointer.
    std::memcpy(&value, row.data() + time.at, sizeof value);
    return value;
}

std::uint32_t new_mark_of(std::span<const std::uint8_t> row) {
    std::uint32_t value = 0;
    std::memcpy(&value, row.data() + new_mark.at, sizeof value);
    return value;
}

void set_new_mark(std::span<std::uint8_t> row, std::uint32_t mark) { std::memcpy(row.data() + new_mark.at, &mark, sizeof mark); }

void put_over_last(TableRecords& rows, std::size_t block, const NewRow& row) {
    // With ten rows to a block, block 2 holds rows 20..29 and this gives 29.
    const std::size_t last = block * rows_per_block + rows_per_block - 1;
    const std::span<std::uint8_t> target = rows.record(last);
    // Bytes 12..15 are left out because the name reference is held typed in refs and set on the
    // next line.
    for (const Span span : {head, nationality, car_number, time, after_total, name}) copy_span(target, row.bytes, span);
    if (last < rows.refs.size()) rows.refs[last] = row.ref;
    // The mark is always 1 here, whatever the new row's own bytes hold at that place.
    set_new_mark(target, 1);
    if (row.has_extra_word) copy_span(target, row.bytes, extra_word);
    if (row.has_extra_pair) copy_span(target, row.bytes, extra_pair);
    if (row.has_checkpoints) copy_span(target, row.bytes, checkpoints);
}

}  // namespace zelk::saves::best_time_row

namespace zelk::event_store {

namespace {
constexpr std::size_t championship_best_times = 2;
constexpr std::string_view event_past_best_times = "an event past the stages' best times";
}  // namespace

Status write_stage_best_time(Owners& owners, std::uint32_t n, const saves::best_time_row::NewRow& row) {
    return saves::with_row_block(owners.saves->best_times_store->table(championship_best_times), n, event_past_best_times,
                                 [&](saves::TableRecords& rows, std::size_t) { saves::best_time_row::put_over_last(rows, n, row); });
}

Status exchange_stage_best_name(Owners& owners, std::uint32_t n) {
    // The swap name is taken out as a copy and put back after the pass, so the events store is not
    // held while the table is locked.
    saves::rankings::SwapName swap =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.menu_name; });
    // An event past the table returns here, before menu_name is written.
    ZELK_TRY(saves::with_row_block(owners.saves->best_times_store->table(championship_best_times), n, event_past_best_times,
                                   [&](saves::TableRecords& rows, std::size_t first) {
                                       // first is the block's opening row: event 3 gives 30, and
                                       // the block is rows 30..39.
                                       saves::rankings::bubble_row_up(rows, first, saves::rankings::stage_fields,
                                                                      saves::rankings::not_after, swap);
                                   }));
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.menu_name = swap; });
    return ok();
}

}  // namespace zelk::event_store
