// The block pool behind every picture's pixels: page-aligned anonymous mappings lent whole. A
// block given back keeps its addresses but gives its pages to the system (they read as zero
// afterwards) and waits on a free list for a request that fits it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zelk::pool {

inline constexpr std::size_t block_page = 4096;

struct LentBlock {
    std::uint8_t* address = nullptr;
    std::size_t length = 0;  // a multiple of 4096
};

// A zeroed block of at least size bytes (size rounded up to whole pages, 0 taking one page):
// the smallest free block of the rounded length up to max(2 x that length, 4096), else a new
// mapping, whose count at 1, 2, 4, 8 ... is written to the program log.
LentBlock take_block(std::size_t size);
// Gives the block's pages back and keeps it on the free list.
void give_back_block(LentBlock block);

struct BlockCounts {
    std::uint64_t blocks_mapped = 0, bytes_mapped = 0;
    std::size_t free_blocks = 0;
};
BlockCounts block_counts();

// An allocator over lent blocks, so that a container's memory is a block of the pool.
template <typename T>
struct LentAllocator {
    using value_type = T;
    LentAllocator() = default;
    template <typename U>
    LentAllocator(const LentAllocator<U>&) {}
    T* allocate(std::size_t n) { return reinterpret_cast<T*>(take_block(n * sizeof(T)).address); }
    void deallocate(T* p, std::size_t n) {
        give_back_block({reinterpret_cast<std::uint8_t*>(p), (n * sizeof(T) + block_page - 1) / block_page * block_page});
    }
    template <typename U>
    bool operator==(const LentAllocator<U>&) const { return true; }
};

}  // namespace zelk::pool
