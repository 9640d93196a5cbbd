/*
 * Lends zeroed, page-rounded memory blocks and keeps returned ones for reuse. A block goes from
 * mmap to a holder, back through give_back_block to the free list, and out again through
 * take_block; its address range is never unmapped. The lock guards the free list, while the
 * counters of mapped blocks and bytes are atomic and only grow.
 */
#include "zelk/platform/pool/lent_blocks.hpp"

#include <sys/mman.h>

#include <fmt/format.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <mutex>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::pool {
namespace {

struct FreeBlock {
    LentBlock block;
    bool known_zero = false;
};

struct BlockPool {
    std::mutex lock;
    std::vector<FreeBlock> free;
    std::atomic<std::uint64_t> blocks{0}, bytes{0};
};

BlockPool& block_pool() {
    static BlockPool* pool = new BlockPool;  // outlives every static holder of a block
    return *pool;
}

bool power_of_two(std::uint64_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

LentBlock take_block(std::size_t size) {
    // Rounds up to whole pages, with at least one page for a size of 0. One byte more than a page
    // becomes two pages, and a free block of up to four pages will then do, so the holder may get
    // more than it asked for.
    const std::size_t wanted = (std::max<std::size_t>(size, 1) + block_page - 1) / block_page * block_page;
    const std::size_t most = std::max<std::size_t>(2 * wanted, block_page);
    BlockPool& pool = block_pool();
    std::optional<FreeBlock> chosen;
    {
        std::lock_guard guard(pool.lock);
        std::size_t best = pool.free.size();
        for (std::size_t i = 0; i < pool.free.size(); ++i) {
            const std::size_t length = pool.free[i].block.length;
            if (length < wanted || length > most) continue;
            // Keeps the smallest block that fits, so larger ones stay free for larger requests.
            if (best == pool.free.size() || length < pool.free[best].block.length) best = i;
        }
        if (best != pool.free.size()) {
            chosen = pool.free[best];
            // The order of the free list has no meaning, so the last entry fills the gap.
            pool.free[best] = pool.free.back();
            pool.free.pop_back();
        }
    }
    if (chosen) {
        // Clearing can run outside the lock because the block has already left the list. Whole
        // pages are cleared, which relies on the length being a multiple of block_page.
        if (!chosen->known_zero) {
            for (std::size_t at = 0; at < chosen->block.length; at += block_page)
                std::memset(chosen->block.address + at, 0, block_page);
        }
        return chosen->block;
    }
    void* mapped = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) panic("pool: refused: no memory for a lent block");
    const std::uint64_t blocks = pool.blocks.fetch_add(1) + 1;
    const std::uint64_t bytes = pool.bytes.fetch_add(wanted) + wanted;
    // Logs at 1, 2, 4, 8 blocks and so on, so the number of lines stays small as the pool grows.
    if (power_of_two(blocks)) {
        logfile::write_program_line(fmt::format(
            "pointers: the pool maps {} blocks, {} KiB of addresses (the last made of {} KiB; a free block keeps "
            "its addresses, not its memory)",
            blocks, bytes / 1024, wanted / 1024));
    }
    return {static_cast<std::uint8_t*>(mapped), wanted};
}

void give_back_block(LentBlock block) {
    if (block.address == nullptr || block.length == 0) return;
    // On a private anonymous mapping this drops the memory, and the next touch reads zeros. It
    // must come before the block joins the list, or it could wipe the bytes of a new holder. If it
    // fails, take_block clears the block by hand.
    const bool zeroed = ::madvise(block.address, block.length, MADV_DONTNEED) == 0;
    BlockPool& pool = block_pool();
    std::lock_guard guard(pool.lock);
    pool.free.push_back({block, zeroed});
}

BlockCounts block_counts() {
    BlockPool& pool = block_pool();
    std::lock_guard guard(pool.lock);
    return {pool.blocks.load(), pool.bytes.load(), pool.free.size()};
}

}  // namespace zelk::pool
