// Places: a byte buffer seen through its byte operations and a base offset, standing for a
// pointer of the game's memory image into one of the program's own buffers. Position p of a
// place is byte base + p of its buffer, the sum wrapping in 32 bits as the game's pointers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/byte_ops.hpp"

namespace zelk {

struct Place {
    void* object = nullptr;
    const PlaceOps* ops = nullptr;
    std::uint32_t base = 0;

    // A place over any buffer type with byte operations (PlainBuffer<N>, WordBytes).
    template <typename Buffer>
    static Place of(Buffer& buffer, std::uint32_t base = 0) {
        return {&buffer, &byte_ops_of<Buffer>, base};
    }
};

}  // namespace zelk

namespace zelk::place {

inline constexpr std::string_view text_without_end = "a text without its end in its buffer";

// The checked write: the place check of base and the count (a "place: " line naming the
// caller's location), then the bytes one by one at base, base + 1, ...; nothing on failure.
Status write_bytes_checked(void* object, const ByteOps& ops, std::size_t base, std::string_view bytes,
                           std::source_location where = std::source_location::current());

// Writes the bytes at base + position (32-bit wrapping sum), checked as above.
Status write(const Place& place, std::uint32_t position, std::string_view bytes,
             std::source_location where = std::source_location::current());

// The zero-ended text from a start position: the start is checked with a count of 0, then bytes
// are read until a zero byte; "a text without its end in its buffer" when the buffer ends first.
Result<std::string> read_c_text(void* object, const ByteOps& ops, std::size_t start,
                                std::source_location where = std::source_location::current());

// The zero-ended text at the place's base (reported with this reader's own location).
Result<std::string> read_text(const Place& place);

}  // namespace zelk::place
