// Reading a NUL-terminated text out of a place: an object reached through its byte operations,
// from a start offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk::place {

struct TextPlace {
    std::size_t length = 0;                           // the object's length in bytes
    std::function<std::uint8_t(std::size_t)> byte_at;  // reads one byte below the length
    std::size_t offset = 0;                           // where the text starts
};

// The bytes before the first NUL at or after the offset. Errors: "past the end of a buffer" when
// the offset is outside the object (reported by the range check), "a text without its end in its
// buffer" when no NUL comes before the object's end.
Result<std::string> read_c_text(const TextPlace& place,
                                std::source_location where = std::source_location::current());

}  // namespace zelk::place
