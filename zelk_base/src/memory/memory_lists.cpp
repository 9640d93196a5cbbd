/*
 * Keeps the program's memory totals and the sizes of single lists in step. Growth goes through
 * count_in and release through count_out, which change the one shared counter record and, when
 * given, an owner's own count. Releasing a list refuses while it still holds a block.
 */
#include "zelk/base/memory/memory_lists.hpp"

#include <cstring>
#include <string>

namespace zelk::memory {

MemoryCounters& counters() {
    static MemoryCounters program_counters;
    return program_counters;
}

void count_in(std::uint32_t size, std::uint32_t* owner_count) {
    MemoryCounters& c = counters();
    if (owner_count) *owner_count += size;
    c.total += size;
    c.current += size;
    if (c.current > c.peak) c.peak = c.current;
}

// Leaves total and peak alone, so only the current figure falls.
void count_out(std::uint32_t size, std::uint32_t* owner_count) {
    counters().current -= size;
    if (owner_count) *owner_count -= size;
}

void take_block(OwnerCount& owner, BlockHolder& holder, std::uint32_t size, Block block) {
    count_in(size, &*owner.write());
    *holder.lock() = std::move(block);
}

Block surface_list_image() {
    Block list(surface_list_size, 0);
    for (std::uint32_t n = 0; n < surface_entries; ++n) {
        // Links are numbered from 1 and form a ring: entry 0 gets the last number as before and 2
        // as after, and the last entry gets 1 as after.
        const std::uint32_t before = (n + surface_entries - 1) % surface_entries + 1;
        const std::uint32_t after = (n + 1) % surface_entries + 1;
        std::memcpy(list.data() + n * surface_entry_size + 16, &before, 4);
        std::memcpy(list.data() + n * surface_entry_size + 20, &after, 4);
    }
    return list;
}

void count_into(MemoryList& list, std::uint32_t size) {
    auto state = list.write();
    count_in(size, &state->size);
}

Status grow_list(MemoryList& list, std::uint32_t size) {
    auto state = list.write();
    std::uint32_t grown = 0;
    if (size >= 0xFFFFFFC0u || __builtin_add_overflow(state->size, size, &grown))
        return Error::bad_input(std::string(size_that_wraps));
    count_in(size, &state->size);
    return ok();
}

// Rounds size plus 64 up to whole 4096-byte pages, then takes the 64 off again: 4032 stays 4032,
// 4033 becomes 8128.
std::size_t block_capacity(std::size_t size) { return (size + 64 + 4095) / 4096 * 4096 - 64; }

Status release_list(MemoryList& list) {
    {
        auto state = list.read();  // a writer holding the record stops the thread here
        if (state->block) return Error::bad_input(std::string(holding_a_block));
        if (state->size == 0) return ok();
        count_out(state->size);
    }
    // The read borrow ended with the scope above, so this write borrow does not collide with it.
    auto state = list.write();
    state->block.reset();
    state->size = 0;
    return ok();
}

Status release_list_2(MemoryList& list) {
    return release_list(list);
}

}  // namespace zelk::memory
