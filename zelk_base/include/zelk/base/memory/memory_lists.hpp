// The accounting of the memory the game takes: three program-wide counters, the bytes each
// owner holds, block holders, and the memory lists, which may be given back only while they
// hold no block ("a memory list holding a block").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::memory {

inline constexpr std::string_view holding_a_block = "a memory list holding a block";

// Program-wide, written by the game thread only; sums wrap at 32 bits.
struct MemoryCounters {
    std::uint32_t peak = 0;     // the highest value current has reached
    std::uint32_t current = 0;  // counted in and not yet counted out
    std::uint32_t total = 0;    // all bytes ever counted in
    friend bool operator==(const MemoryCounters&, const MemoryCounters&) = default;
};
MemoryCounters& counters();

// Counting a block of s bytes in (owner, total, current; peak follows current) and out
// (current and the owner only).
void count_in(std::uint32_t size, std::uint32_t* owner_count = nullptr);
void count_out(std::uint32_t size, std::uint32_t* owner_count = nullptr);

// An owned byte or entry buffer of the game's memory image.
using Block = std::vector<std::uint8_t>;
// Holds at most one block behind a guarded slot's lock.
using BlockHolder = GuardedSlot<std::optional<Block>>;
// The bytes one owner record holds, behind the borrow flag of that record.
using OwnerCount = InlineSection<std::uint32_t>;

// Counts the block in against the owner and puts it into the holder, dropping the one before.
void take_block(OwnerCount& owner, BlockHolder& holder, std::uint32_t size, Block block);

// The surface list: 1,024 entries of 148 bytes, all zero except the 1-based numbers of the
// entry before (byte 16) and after (byte 20), one free ring of all entries (the marks' particle
// ring is built from it, marks_block.hpp).
inline constexpr std::size_t surface_entries = 1024;
inline constexpr std::size_t surface_entry_size = 148;
inline constexpr std::uint32_t surface_list_size = surface_entries * surface_entry_size;
static_assert(surface_list_size == 0x25000);
Block surface_list_image();

// A memory list record: the held block and the list's size, behind a borrow flag.
struct MemoryListState {
    std::optional<Block> block;
    std::uint32_t size = 0;
};
using MemoryList = InlineSection<MemoryListState>;

// Gives a stand-alone list back (the ground mask pictures' and the game map's tiles' lists):
// refused while it holds a block, nothing to do at size 0, else its size is counted out and
// the list cleared.
Status release_list(MemoryList& list);
// Accounts size more bytes to the list and to the counters (the list must not be borrowed).
void count_into(MemoryList& list, std::uint32_t size);
// The same, refused with the text below for a size of 0xFFFFFFC0 or more or one that would wrap
// the list's size.
inline constexpr std::string_view size_that_wraps = "no list, or a size that wraps";
Status grow_list(MemoryList& list, std::uint32_t size);
// The room of a block of size bytes: rounded up so that room + 64 is a multiple of 4,096.
std::size_t block_capacity(std::size_t size);
Status release_list_2(MemoryList& list);

}  // namespace zelk::memory
