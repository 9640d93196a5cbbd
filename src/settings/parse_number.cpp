/*
 * Reads a signed decimal or hexadecimal number from a fixed field of 64 bytes. The first byte that
 * is no digit of the chosen base ends it, so an empty field gives 0.
 */
#include "settings/parse_number.hpp"

#include "fatal/refuse.hpp"

namespace zelk::settings {
namespace {

int parsed_hex_digit(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

}  // namespace

std::uint32_t parse_number(const std::array<std::uint8_t, 64>& text) {
    bool all_digits = true;
    for (const std::uint8_t byte : text) all_digits = all_digits && byte >= '0' && byte <= '9';
    if (all_digits) fatal::refuse("settings::parse_number", "a settings text without its NUL");

    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') ++at;
    std::uint32_t value = 0;
    bool hex = false;
    if (at < text.size() && text[at] == '$') {
        // The prefix follows the sign: "-$10" reads 16 and returns 4294967280. Only a small x
        // counts, so "0X1F" is decimal and stops at 0.
        hex = true;
        at += 1;
    } else if (at + 1 < text.size() && text[at] == '0' && text[at + 1] == 'x') {
        hex = true;
        at += 2;
    }
    for (; at < text.size(); ++at) {
        const std::uint8_t byte = text[at];
        if (hex) {
            const int digit = parsed_hex_digit(byte);
            if (digit < 0) break;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        } else {
            if (byte < '0' || byte > '9') break;
            // Unsigned arithmetic wraps: 4294967296 gives 0.
            value = value * 10 + static_cast<std::uint32_t>(byte - '0');
        }
    }
    return negative ? 0u - value : value;
}

}  // namespace zelk::settings
