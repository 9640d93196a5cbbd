// One tagged value written into the game log's current line: the tag in the low 32 bits, the
// payload in the high 32 bits.
#pragma once

#include <cstdint>

namespace zelk::logfile {

enum class ValueTag : std::uint32_t { Hex = 0, Float = 1, Signed = 2, SignedEndingLine = 3, LineEnd = 4 };

constexpr std::uint64_t tagged(ValueTag tag, std::uint32_t payload) {
    return std::uint64_t{payload} << 32 | static_cast<std::uint32_t>(tag);
}

// 0: eight upper-case hex digits; 1: the payload's float as text; 2: a signed decimal; 3: the
// same, ending the line; 4: ends the line. Each at log level 1.
void write_value(std::uint64_t value);

}  // namespace zelk::logfile
