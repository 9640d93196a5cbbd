// Numbers for the game log's trace lines, written after a label that came just before them.
#pragma once

#include <cstdint>
#include <string>

namespace zelk::text {
// The lowest `digits` (2 to 8) hexadecimal digits of the value, upper case, leading zeros kept.
std::string hex_digits(std::uint32_t value, int digits);
}  // namespace zelk::text

namespace zelk::logfile {
// The value in decimal ("-" before a negative one) at level 1, ending the line or continuing it.
void write_number(std::int32_t value, bool end_line);
// Eight upper-case hexadecimal digits of the value at level 1.
void write_hex(std::uint32_t value, bool end_line);
}  // namespace zelk::logfile
