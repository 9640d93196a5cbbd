// The race's two memory lists and the values that go with them, kept in one section of the
// session behind its borrow flag, and the scene's four point-record tables that the second
// list stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::memory {

// The projected-point cache of the scene: 4,096 slots of 32 bytes, then a ready flag byte.
inline constexpr std::size_t point_table_size = 288968;
inline constexpr std::size_t point_table_slots_size = 0x40000;
inline constexpr std::size_t point_table_ready_at = 288956;
using PointRecordTable = Image<point_table_size>;
inline bool point_table_ready(const PointRecordTable& table) {
    return table.u8(point_table_ready_at) != 0;
}
using PointRecordTables = std::array<PointRecordTable, 4>;
static_assert(sizeof(PointRecordTables) == 4 * point_table_size, "the tables lie 288,968 bytes apart");

struct RaceMemory {
    std::uint32_t memory_count = 0;  // the bytes the session holds
    MemoryListState list_a;
    MemoryListState list_b;
    std::uint64_t list_a_companion = 0;             // its low 32 bits are the base of the object slot reader
    std::array<std::uint64_t, 2> list_a_markers{};  // all bits set once the first list is released
    std::uint32_t list_b_in_use = 0;
};
using RaceMemorySection = InlineSection<RaceMemory>;

// Takes the race's second list: 0x40000 bytes counted in, the four tables' slots cleared and
// marked ready, the list marked in use.
void take_list_b(RaceMemorySection& race, PointRecordTables& tables);

// Release the race's lists: refused while the list holds a block; otherwise its size comes off
// the session's count and the counters, the list is cleared, and its companion values reset
// (also for a list of size 0).
Status release_list_a(RaceMemorySection& race);
Status release_list_b(RaceMemorySection& race, PointRecordTables& tables);

// A release step after a race: clears one 32-bit variable of the race block (which must be
// free), then runs the race loop's finish routine and gives its result.
template <typename Block, typename Finish>
auto clear_and_finish(InlineSection<Block>& race_block, std::uint32_t Block::*variable, Finish&& finish) {
    (*race_block.write()).*variable = 0;
    return finish();
}

}  // namespace zelk::memory
