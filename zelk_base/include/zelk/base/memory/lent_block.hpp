// Lent memory: pixel blocks of the picture pool held as 32-bit words and lent to a surface,
// read and written by byte ranges. Bytes before the last whole word go through word accesses
// (a partial word by compare-and-swap), so two threads writing different bytes of one word
// never undo each other; the bytes of a last, partial word are reached one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::shared_memory {

// Copy a byte range out of or into lent memory of byte_length bytes held in words. The caller
// has checked the range (pool::check_lent_field); a range past the block stops the thread.
void read_bytes(std::span<std::uint32_t> words, std::size_t byte_length, std::size_t start,
                std::uint8_t* destination, std::size_t count);
void write_bytes(std::span<std::uint32_t> words, std::size_t byte_length, std::size_t start,
                 const std::uint8_t* source, std::size_t count);

}  // namespace zelk::shared_memory

namespace zelk::pool {

inline constexpr std::string_view past_the_field = "past the end of a field";

// Passes when offset + count is within the field. Otherwise writes
// "pointers: {what}: {count} bytes at offset 0x{offset}, past the 0x{length} bytes" to the
// program log and returns "past the end of a field".
Status check_lent_field(std::size_t field_length, std::uint32_t offset, std::size_t count,
                        std::string_view what);

}  // namespace zelk::pool
