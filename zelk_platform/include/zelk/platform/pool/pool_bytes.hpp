// Pooled bytes: the pixels of pictures live in blocks of the platform's pool, held as 32-bit
// words and lent to the picture's owner. Every read and write is measured against the lent
// length; a write first passes its write hook and marks the rows it changes. A range outside a
// block is refused with its text and never carried out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/pool/lent_blocks.hpp"

namespace zelk::pool {

inline constexpr std::string_view past_lent_block = "a read or write past a lent block";

// Called with (offset, bytes, what) before a write lands.
using WriteHook = std::function<void(std::uint32_t, std::span<const std::uint8_t>, std::string_view)>;

using PoolWords = std::vector<std::uint32_t, LentAllocator<std::uint32_t>>;

struct PoolBytes {
    PoolWords words;  // the pool memory, a lent block; it may hold fewer bytes than are lent
    std::size_t length = 0;            // bytes lent to the picture
    std::optional<std::vector<std::uint8_t>> dirty_rows;  // one flag a row, 1 = changed
    std::size_t row_size = 1;
    WriteHook write_hook;

    std::size_t row_count() const { return dirty_rows ? dirty_rows->size() : 0; }
    std::size_t memory_length() const { return words.size() * 4; }
};

// The bytes copied into a block; rows of row_size bytes (at least 1), every one flagged dirty
// when with_dirty_rows.
PoolBytes pool_bytes_of(std::span<const std::uint8_t> bytes, std::size_t row_size,
                        bool with_dirty_rows = true);
PoolBytes zero_pool_bytes(std::size_t length, std::size_t row_size, bool with_dirty_rows = true);

// Past the lent length: logs "pointers: {what}: {size} bytes at offset 0x{offset}, past the
// 0x{length} bytes" and gives "past the end of a field".
Status check_lent_range(const PoolBytes& block, std::uint32_t offset, std::uint64_t size,
                        std::string_view what);

// Checks the range, then refuses with "a read or write past a lent block" when the memory is
// shorter than offset + size.
Result<std::vector<std::uint8_t>> read_lent_bytes(const PoolBytes& block, std::uint32_t offset,
                                                  std::uint64_t size, std::string_view what);
// Checks the range, calls the hook, marks the rows, then writes; memory shorter than
// offset + size gives "a read or write past a lent block" with the hook run and the rows marked.
Status write_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                        std::string_view what);
// Only the store of a checked range: no hook, no row marks; "a read or write past a lent
// block" when the memory is shorter than offset + size.
Status store_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes);

}  // namespace zelk::pool
