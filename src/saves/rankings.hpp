// The ranking passes over the saved tables: short passes that move records up or down inside a
// typed table as the game's own exchange does, moving only some fields of the two records and
// leaving one of their names in the names store's last name, the swap name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::saves::rankings {

// The fields of a best-time row an exchange moves, by number (0..13).
using FieldList = std::array<std::uint8_t, 12>;
inline constexpr FieldList stage_fields{3, 5, 1, 2, 7, 4, 6, 8, 9, 10, 11, 12};
inline constexpr FieldList event_fields{3, 5, 1, 2, 7, 4, 6, 8, 10, 11, 12, 13};

// (next, this) on the time of column 0: exchange or not.
using Compare = bool (*)(std::uint32_t next, std::uint32_t self);
// next <= this, signed: equal times exchange.
bool not_after(std::uint32_t next, std::uint32_t self);
// next < this, unsigned: equal times stay.
bool before(std::uint32_t next, std::uint32_t self);

using SwapName = Image<32>;

// One pass over the ten rows from `first` (i = 8 down to 0, no early stop). Runs inside a step on
// the table.
void bubble_row_up(TableRecords& rows, std::size_t first, const FieldList& fields, Compare compare, SwapName& swap);
// One pass over entries 0..9: a value not below the one above rises.
void bubble_entry_up(TableRecords& entries, SwapName& swap);

// The first 180 ranked records (table 6) by the key of column 0..2, descending or not; the first
// 180 time rows (table 5) by column 1 for kind 6, else column 0. A table whose end mark (a name
// entry of -1) stands among its first 180 has only the records before it sorted. The swap name is
// the names store's last name; the ranked count becomes 179.
Status sort_ranked_records(TypedTable& ranked, NameStore& names, std::uint32_t column, bool descending,
                           std::uint32_t& ranked_count);
Status sort_time_rows(TypedTable& rows, NameStore& names, std::uint32_t kind, std::uint32_t& ranked_count);

}  // namespace zelk::saves::rankings

namespace zelk::saves {

// The championship history's sort that the event flows run: its first 180 ranked records by the
// key of column `mode`, descending when `flag` is set. The menus' draw work keeps the ranked count.
Status rankings_sort(Owners& owners, std::uint32_t mode, std::uint32_t flag);

}  // namespace zelk::saves
