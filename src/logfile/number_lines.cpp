/*
 * Turns numbers into text for write_line at level 1, so they obey its switch, level and open line.
 */
#include "logfile/number_lines.hpp"

#include <algorithm>

#include "logfile/game_log.hpp"

namespace zelk::text {
std::string hex_digits(std::uint32_t value, int digits) {
    static constexpr char alphabet[] = "0123456789ABCDEF";
    digits = std::clamp(digits, 2, 8);
    std::string out(static_cast<std::size_t>(digits), '0');
    // Fills from the right, four bits a turn: 0x1A3 with 2 digits gives "A3", the higher digit
    // being dropped.
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = alphabet[value & 0xF];
    return out;
}
}  // namespace zelk::text

namespace zelk::logfile {
void write_number(std::int32_t value, bool end_line) { write_line(std::to_string(value), end_line, 1); }
void write_hex(std::uint32_t value, bool end_line) { write_line(text::hex_digits(value, 8), end_line, 1); }
}  // namespace zelk::logfile
