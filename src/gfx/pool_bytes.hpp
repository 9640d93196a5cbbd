// STAND-IN until the platform's pooled pixel blocks land: a block of pixel bytes held as 32-bit
// words, with its dirty-row flags and write hook, made from a byte vector. Replace by the pool's
// own block when it lands; the pixel code reaches it only through these names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::pool {

inline constexpr std::string_view past_lent_block = "a read or write past a lent block";

// Called with (offset, bytes, what) before a write lands.
using WriteHook = std::function<void(std::uint32_t, std::span<const std::uint8_t>, std::string_view)>;

struct PoolBytes {
    std::vector<std::uint32_t> words;
    std::size_t length = 0;
    std::optional<std::vector<std::uint8_t>> dirty_rows;  // one flag a row, 1 = changed
    std::size_t row_size = 1;
    WriteHook write_hook;

    std::size_t row_count() const { return dirty_rows ? dirty_rows->size() : 0; }
};

// The bytes copied into a block; rows of row_size bytes (at least 1), every one flagged dirty
// when with_dirty_rows.
PoolBytes pool_bytes_of(std::span<const std::uint8_t> bytes, std::size_t row_size,
                        bool with_dirty_rows = true);
PoolBytes zero_pool_bytes(std::size_t length, std::size_t row_size, bool with_dirty_rows = true);

// A range past the length is logged as
// "pointers: {what}: {size} bytes at offset {offset}, past the {length} bytes" and refused with
// "past the end of a field"; a block whose words are shorter than its length is refused with
// "a read or write past a lent block". A write calls the hook, flags its rows dirty and stores.
Result<std::vector<std::uint8_t>> read_lent_bytes(const PoolBytes& block, std::uint32_t offset,
                                                  std::uint64_t size, std::string_view what);
Status write_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                        std::string_view what);

}  // namespace zelk::pool
