// Readers of the checkpoint and split record: its tables reached by the game's word addresses,
// and the checkpoint tables indexed by checkpoint number. A reader takes a place (the live
// cell, borrowed for the read, or a scene worker's plain copy); a word address or number past
// its table is a fatal refusal through the host hooks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/owner_cell.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

using CheckpointPlace = BlockPlace<blocks::CheckpointTables>;

namespace checkpoints {

// One table of the word address space: where it starts in the space, how many words it holds
// and the payload word it starts at (none for D, which is not in the record and reads 0).
struct SpaceTable {
    char name;
    std::uint32_t space_start;
    std::uint32_t words;
    std::int32_t payload_word;  // -1: not in the record
};
inline constexpr std::int32_t not_stored = -1;

// The space in the game's memory order; each table starts where the one before ends.
inline constexpr std::array<SpaceTable, 12> space{{
    {'A', 0, 5146, 7192},
    {'B', 5146, 5144, 2048},
    {'C', 10290, 5146, 12338},
    {'D', 15436, 5148, not_stored},
    {'E', 20584, 5146, 17484},
    {'F', 25730, 5146, 22630},
    {'G', 30876, 5146, 27776},
    {'H', 36022, 5146, 32922},
    {'I', 41168, 5146, 38068},
    {'S', 46314, 1, 43214},
    {'J', 46315, 1024, 0},
    {'K', 47339, 1024, 1024},
}};
inline constexpr std::uint32_t space_end = 48363;

constexpr bool space_is_contiguous() {
    for (std::size_t i = 1; i < space.size(); ++i)
        if (space[i].space_start != space[i - 1].space_start + space[i - 1].words) return false;
    return space.back().space_start + space.back().words == space_end;
}
static_assert(space_is_contiguous());
static_assert(blocks::CheckpointTables::size == 43215 * 4);

// The readers' bases in the space: A, word 2 of C, E.
inline constexpr std::uint32_t base_a = 0;
inline constexpr std::uint32_t base_c2 = 10292;
inline constexpr std::uint32_t base_e = 20584;
inline constexpr std::uint32_t address_mask = 0x3FFFFFFF;

inline constexpr std::uint32_t a_entries = 5146;
inline constexpr std::uint32_t b_entries = 5144;
inline constexpr std::uint32_t c_entries = 5146;
inline constexpr std::size_t a_first_word = 7192;
inline constexpr std::size_t b_first_word = 2048;
inline constexpr std::size_t c_first_word = 12338;
inline constexpr std::size_t e_first_word = 17484;  // the distances along the line

inline constexpr std::string_view word_what = "a word past a table";
inline constexpr std::string_view word_why = "a word past the tables of its record";
inline constexpr std::string_view checkpoint_past = "a checkpoint number past its table";

// The word at space address `address` (already based) of the record's payload; 0 for D. The
// address must be below space_end.
std::uint32_t space_word(ImageCRef<blocks::CheckpointTables::size> record, std::uint32_t address);

}  // namespace checkpoints

// The word at a word address (its low 30 bits) counted from A; 48,363 or more is fatal.
std::uint32_t word_by_address(const CheckpointPlace& place, std::uint32_t address);
// The same space seen from word 2 of C (address + 10,292).
std::uint32_t word_by_address_2(const CheckpointPlace& place, std::uint32_t address);
// The same space seen from E (address + 20,584), through the owner cell.
std::uint32_t table_word(Session& session, std::uint32_t address);

// A[n], fatal for n of 5,146 or more.
std::uint32_t checkpoint_entry(Session& session, std::uint32_t n);
// B[n], fatal for n of 5,144 or more.
std::uint32_t checkpoint_entry_5143(Session& session, std::uint32_t n);
// C[n + 2]; n of 5,144 or more is refused like the other checkpoint readers, never read past C.
std::uint32_t checkpoint_c_entry(Session& session, std::uint32_t n);
// A[n] from a place (the worker's copy or the live cell), for iterators that keep errors.
Result<std::uint32_t> checkpoint_entry_at(const CheckpointPlace& place, std::uint32_t n);

}  // namespace zelk::session
