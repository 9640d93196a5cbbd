/*
 * Orders records of the saved tables by swapping chosen byte ranges of two records in place, so
 * bytes outside those ranges stay with the position, not the record. The two bubble passes work on
 * records the caller already holds. The two full sorts go through `sorted`, which opens the table,
 * loads the swap name from the names store and writes it back afterwards. Each exchange overwrites
 * the swap name, so the last one decides what the store keeps.
 */
#include "saves/rankings.hpp"

#include <algorithm>
#include <utility>

#include "owners/access.hpp"

namespace zelk::saves::rankings {

namespace {

struct Span {
    std::size_t at, length;
};
// Row field n's bytes; field 3 is the player-name reference, held apart in its typed form.
constexpr std::array<Span, 14> row_fields{{{0, 4},
                                           {4, 4},
                                           {8, 4},
                                           {12, 0},
                                           {16, 4},
                                           {20, 4},
                                           {24, 4},
                                           {28, 4},
                                           {64, 4},
                                           {76, 4},
                                           {80, 4},
                                           {84, 4},
                                           {88, 4},
                                           {92, 64}}};

void swap_bytes(std::span<std::uint8_t> a, std::span<std::uint8_t> b, Span span) {
    std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(span.at),
                     a.begin() + static_cast<std::ptrdiff_t>(span.at + span.length), b.begin() + static_cast<std::ptrdiff_t>(span.at));
}

// Reads the word low byte first: bytes 01 02 00 00 give 0x201. The top byte is widened to unsigned
// before its shift, which could otherwise reach an int's sign bit.
std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// Exchanges the spans of records i and j (and their references when asked), the first 31 bytes of
// their names at `name_at`; the swap name takes `named`'s former name.
void exchange(TableRecords& records, std::size_t i, std::size_t j, std::span<const Span> spans, bool refs,
              std::size_t name_at, std::size_t named, SwapName& swap) {
    auto a = records.record(i), b = records.record(j);
    // Taken before anything moves, since the names themselves are exchanged below. The byte at
    // `name_at` + 31 keeps its position, as no span passed in this file covers it.
    swap.put_bytes(0, records.record(named).subspan(name_at, 31));
    for (const Span& span : spans) swap_bytes(a, b, span);
    swap_bytes(a, b, {name_at, 31});
    if (refs && i < records.refs.size() && j < records.refs.size()) std::swap(records.refs[i], records.refs[j]);
}

// The records the sorts order: the first 180, or those before an end mark (a name entry of -1 at
// `name_entry_at`) among them, so that a table of fewer competitors keeps its end where it is.
std::size_t sorted_count(const TableRecords& records, std::size_t name_entry_at) {
    // The search starts at record 1, so the count is at least 1 even if record 0 holds the mark. A
    // mark in record 5 gives 5, and records 0..4 are sorted.
    for (std::size_t n = 1; n < 180; ++n)
        if (word(records.record(n), name_entry_at) == 0xFFFFFFFFu) return n;
    return 180;
}

template <typename Sort>
Status sorted(TypedTable& table, NameStore& names, std::uint32_t& ranked_count, std::size_t name_entry_at, Sort&& sort) {
    SwapName swap = system::owner::read(names.last, [](const Image<32>& last) { return last; });
    ZELK_TRY(table.with_records([&](TableRecords& records) {
        if (records.count < 180) panic("a ranked table shorter than its 180 sorted records");
        sort(records, swap, sorted_count(records, name_entry_at));
    }));
    // Reached only when the table step succeeded; on a failure the stored name and the ranked
    // count keep their old values.
    system::owner::write(names.last, [&](Image<32>& last) { last = swap; });
    ranked_count = 179;
    return ok();
}

}  // namespace

// A next value of 0xFFFFFFFF counts as -1 here and so goes ahead of 500.
bool not_after(std::uint32_t next, std::uint32_t self) {
    return static_cast<std::int32_t>(next) <= static_cast<std::int32_t>(self);
}

// Here 0xFFFFFFFF is the largest value, so it never goes ahead of another.
bool before(std::uint32_t next, std::uint32_t self) {
    return next < self;
}

void bubble_row_up(TableRecords& rows, std::size_t first, const FieldList& fields, Compare compare, SwapName& swap) {
    std::vector<Span> spans;
    bool refs = false;
    for (std::uint8_t f : fields) {
        if (f == 3) refs = true;
        else spans.push_back(row_fields.at(f));
    }
    // Working from the bottom pair upwards lets a row placed last climb from position 9 to 0 in
    // one pass. The other rows are not fully sorted by it.
    for (std::size_t i = 9; i-- > 0;) {
        const std::size_t upper = first + i, lower = upper + 1;
        if (!compare(word(rows.record(lower), 20), word(rows.record(upper), 20))) continue;
        exchange(rows, upper, lower, spans, refs, 32, upper, swap);
    }
}

void bubble_entry_up(TableRecords& entries, SwapName& swap) {
    // Bytes 0..3 are in no span, so they stay with the position while the entry's values move.
    constexpr Span spans[] = {{4, 8}, {16, 4}, {20, 4}, {24, 8}, {64, 4}};
    for (std::size_t i = 9; i-- > 0;) {
        const std::int32_t next = static_cast<std::int32_t>(word(entries.record(i + 1), 20));
        const std::int32_t self = static_cast<std::int32_t>(word(entries.record(i), 20));
        if (next >= self) exchange(entries, i, i + 1, spans, true, 32, i, swap);
    }
}

Status sort_ranked_records(TypedTable& ranked, NameStore& names, std::uint32_t column, bool descending,
                           std::uint32_t& ranked_count) {
    constexpr Span spans[] = {{0, 20}, {52, 60}};
    // Columns 0, 1 and 2 have their keys at 52, 80 and 108, all inside the second span (52..111),
    // so a key travels with its record.
    const std::size_t key = 52 + 28 * std::size_t{column};
    constexpr std::size_t ranked_name_entry = 32;
    return sorted(ranked, names, ranked_count, ranked_name_entry, [&](TableRecords& records, SwapName& swap, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                // Read again on every turn, because an exchange puts a new key into record i.
                // Equal keys exchange too, so ties do not keep their order.
                const auto ki = static_cast<std::int32_t>(word(records.record(i), key));
                const auto kj = static_cast<std::int32_t>(word(records.record(j), key));
                if (descending ? kj >= ki : kj <= ki) exchange(records, i, j, spans, false, 20, j, swap);
            }
    });
}

Status sort_time_rows(TypedTable& rows, NameStore& names, std::uint32_t kind, std::uint32_t& ranked_count) {
    // Both possible keys, at 20 and 24, lie in the span 16..31 and move with the row. Bytes 12..15
    // are left out because the reference is exchanged separately.
    constexpr Span spans[] = {{0, 12}, {16, 16}, {76, 4}};
    const std::size_t key = kind == 6 ? 24 : 20;
    constexpr std::size_t row_name_entry = 8;
    return sorted(rows, names, ranked_count, row_name_entry, [&](TableRecords& records, SwapName& swap, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const auto ki = static_cast<std::int32_t>(word(records.record(i), key));
                const auto kj = static_cast<std::int32_t>(word(records.record(j), key));
                if (kj <= ki) exchange(records, i, j, spans, true, 32, j, swap);
            }
    });
}

}  // namespace zelk::saves::rankings

namespace zelk::saves {

Status rankings_sort(Owners& owners, std::uint32_t mode, std::uint32_t flag) {
    std::uint32_t ranked_count = 0;
    // A failed sort returns here, before the draw work's count is touched.
    ZELK_TRY(rankings::sort_ranked_records(owners.saves->best_times_store->table(champ_table_number),
                                           owners.players->names, mode, flag != 0, ranked_count));
    owners.screens->draw_work_store.write()->ranked_count = ranked_count;
    return ok();
}

}  // namespace zelk::saves
