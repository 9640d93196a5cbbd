// A number typed into a settings field: an optional sign, then "$" or "0x" for hexadecimal digits
// or else decimal digits, read while they come and wrapping at 32 bits.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::settings {

// A text of 64 bytes whose first 64 bytes are all digits has no end: the program stops.
std::uint32_t parse_number(const std::array<std::uint8_t, 64>& text);

}  // namespace zelk::settings
