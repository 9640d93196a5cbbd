// The stages' best times: the fields of a best-time row where the stage blocks keep them, a new
// row written over a block's last row, and the ranking pass that moves a new last row up its ten
// best times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::saves {

// The step on the ten rows of block `block` of a table of row blocks, under the table's lock, told
// the block's first row; `past` when the table holds fewer blocks.
template <typename Step>
Status with_row_block(TypedTable& table, std::uint32_t block, std::string_view past, Step&& step) {
    bool inside = false;
    ZELK_TRY(table.with_records([&](TableRecords& rows) {
        inside = block < rows.count / rows_per_block;
        if (inside) step(rows, std::size_t{block} * rows_per_block);
    }));
    if (!inside) return Error::bad_input(std::string(past));
    return ok();
}

}  // namespace zelk::saves

namespace zelk::saves::best_time_row {

// A row's fields by byte place in the kept 156-byte rows (the player's name word at 12 is held
// typed, as the reference of the row): the head (8 bytes), nationality, car number, the time
// (signed hundredths), the word after the total, the name (31 bytes and a NUL), the "new" mark (1:
// entered in this event), the three optional items (a word, a word with the 8 bytes after it,
// and the 64-byte checkpoint times).
struct Span {
    std::size_t at, length;
};
inline constexpr Span head{0, 8}, nationality{8, 4}, car_number{16, 4}, time{20, 4}, after_total{28, 4}, name{32, 31},
    new_mark{64, 4}, extra_word{76, 4}, extra_pair{80, 12}, checkpoints{92, 64};
static_assert(checkpoints.at + checkpoints.length == best_time_row_size);

std::int32_t time_of(std::span<const std::uint8_t> row);
std::uint32_t new_mark_of(std::span<const std::uint8_t> row);
void set_new_mark(std::span<std::uint8_t> row, std::uint32_t mark);

// A new row and which of its optional items it carries.
struct NewRow {
    std::array<std::uint8_t, best_time_row_size> bytes{};
    PlayerNameRef ref;
    bool has_extra_word = false, has_extra_pair = false, has_checkpoints = false;
};

// The new row over the block's last row: the head, reference, nationality, car number, time, the
// word after the total and the name, the new mark 1, and each optional item it carries; every
// other byte of the row stays.
void put_over_last(TableRecords& rows, std::size_t block, const NewRow& row);

}  // namespace zelk::saves::best_time_row

namespace zelk::event_store {

// A stage result over the last of event n's ten best times (the stages' best times of the
// championship), as `put_over_last` writes it; "an event past the stages' best times".
Status write_stage_best_time(Owners& owners, std::uint32_t n, const saves::best_time_row::NewRow& row);

// The menus' name field serves as the pass's swap name and takes the name the pass leaves.
Status exchange_stage_best_name(Owners& owners, std::uint32_t n);

}  // namespace zelk::event_store
