// The race set-up record read as the 34 tables the game data laid one after another, so that an
// index may run past one table into the next, and the start entries packed into their image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::race::race_tables {

struct Piece {
    std::size_t at;     // the record's byte offset
    std::size_t words;  // its length in words
};

inline constexpr std::array<Piece, 34> pieces{{
    {320, 6},   {344, 6},   {368, 6},   {392, 6},   {128, 36},  {2576, 23}, {416, 450}, {2668, 1}, {2672, 1},
    {2676, 1},  {2680, 89}, {3036, 1},  {2216, 90}, {3040, 1},  {3044, 1},  {3048, 1},  {3052, 1}, {3056, 1},
    {3060, 1},  {3064, 1},  {3068, 1},  {3072, 1},  {3076, 1},  {3080, 1},  {3084, 1},  {3088, 1}, {3092, 1},
    {3096, 1},  {3100, 1},  {3104, 1},  {0, 32},    {3108, 1},  {3112, 1},  {3116, 1},
}};

constexpr bool pieces_fit() {
    for (const Piece& p : pieces)
        if (p.at + p.words * 4 > setup_cell::size) return false;
    return true;
}
static_assert(pieces_fit());
static_assert(pieces[0].at == setup_cell::arcade_car_counts && pieces[0].words == setup_cell::rally_count);

inline constexpr std::string_view past_the_record = "a read of the race tables past the end of the record";

// Word i counted from piece k, running on through the following pieces in their order.
Result<std::uint32_t> word_at(const SetupRecord& record, std::size_t piece, std::uint64_t index);

}  // namespace zelk::race::race_tables

namespace zelk::race {

inline constexpr std::size_t start_entry_count = 90;
inline constexpr std::size_t start_entry_size = 80;
// Where a start entry keeps the stage time of the best-time row it was copied from (i32).
inline constexpr std::size_t start_entry_time = 12;

// The 7,200-byte image of the start entries: each reference as its word, then its 76 bytes.
saves::Bytes pack_start_entries(const saves::TableRecords& entries);

}  // namespace zelk::race
