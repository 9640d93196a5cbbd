/*
 * Keeps a block's bytes in 32-bit words and checks each access in two steps: against the length
 * that was lent, then against the memory really held. write_lent_bytes is the full path, with
 * range check, hook and dirty rows, and ends in store_lent_bytes, which checks only the memory. A
 * caller that uses store_lent_bytes directly must check the lent range itself first.
 */
#include "zelk/platform/pool/pool_bytes.hpp"

#include <algorithm>
#include <string>

#include "zelk/base/memory/lent_block.hpp"

namespace zelk::pool {

namespace {

bool memory_holds(const PoolBytes& block, std::uint32_t offset, std::uint64_t size) {
    // The sum is made in 64 bits: offset 0xFFFFFFFC with size 8 gives 0x100000004, where 32 bits
    // would wrap to 4 and pass.
    return std::uint64_t{offset} + size <= block.memory_length();
}

// The bytes both lent and held: the last partial word of the lent bytes is reached byte by byte.
std::size_t reachable(const PoolBytes& block) {
    return std::min(block.length, block.memory_length());
}

}  // namespace

PoolBytes zero_pool_bytes(std::size_t length, std::size_t row_size, bool with_dirty_rows) {
    PoolBytes block;
    // Rounded up to whole words, so 5 bytes take 2 words.
    block.words.assign((length + 3) / 4, 0);
    block.length = length;
    // At least 1, because the row arithmetic divides by it.
    block.row_size = std::max<std::size_t>(row_size, 1);
    // A partial last row counts as a row, so 10 bytes in rows of 4 make 3. All rows start dirty.
    if (with_dirty_rows) block.dirty_rows.emplace((length + block.row_size - 1) / block.row_size, 1);
    return block;
}

PoolBytes pool_bytes_of(std::span<const std::uint8_t> bytes, std::size_t row_size, bool with_dirty_rows) {
    PoolBytes block = zero_pool_bytes(bytes.size(), row_size, with_dirty_rows);
    if (!bytes.empty()) shared_memory::write_bytes(block.words, block.length, 0, bytes.data(), bytes.size());
    return block;
}

Status check_lent_range(const PoolBytes& block, std::uint32_t offset, std::uint64_t size,
                        std::string_view what) {
    return check_lent_field(block.length, offset, static_cast<std::size_t>(size), what);
}

Result<std::vector<std::uint8_t>> read_lent_bytes(const PoolBytes& block, std::uint32_t offset,
                                                  std::uint64_t size, std::string_view what) {
    ZELK_TRY(check_lent_range(block, offset, size, what));
    if (!memory_holds(block, offset, size)) return Error::bad_input(std::string(past_lent_block));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size != 0) {
        // The constness is cast away only to pass the words to read_bytes.
        auto& words = const_cast<PoolWords&>(block.words);
        shared_memory::read_bytes(words, reachable(block), offset, bytes.data(), bytes.size());
    }
    return bytes;
}

Status write_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                        std::string_view what) {
    ZELK_TRY(check_lent_range(block, offset, bytes.size(), what));
    // Called before the bytes are stored, so the hook can still read the old contents. It runs for
    // an empty write too.
    if (block.write_hook) block.write_hook(offset, bytes, what);
    if (!bytes.empty() && block.dirty_rows && !block.dirty_rows->empty() && block.row_size > 0) {
        const std::size_t last_row = block.dirty_rows->size() - 1;
        const std::size_t first = std::min<std::size_t>(offset / block.row_size, last_row);
        // Uses the last byte written, not the one after it. With rows of 16, 4 bytes at offset 30
        // end at byte 33 and mark rows 1 and 2. Both ends are held to the last row.
        const std::size_t last =
            std::min<std::size_t>((std::size_t{offset} + bytes.size() - 1) / block.row_size, last_row);
        std::fill(block.dirty_rows->begin() + static_cast<std::ptrdiff_t>(first),
                  block.dirty_rows->begin() + static_cast<std::ptrdiff_t>(last) + 1, 1);
    }
    return store_lent_bytes(block, offset, bytes);
}

Status store_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    // Tested before the empty case, so an empty write at an offset past the memory is still
    // refused.
    if (!memory_holds(block, offset, bytes.size())) return Error::bad_input(std::string(past_lent_block));
    if (bytes.empty()) return ok();
    shared_memory::write_bytes(block.words, reachable(block), offset, bytes.data(), bytes.size());
    return ok();
}

}  // namespace zelk::pool
