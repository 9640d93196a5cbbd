/*
 * Reads a decimal number digit by digit after at most one leading plus, and gives nothing when no
 * digit follows or another character appears.
 */
#include "zelk/base/text/unsigned_number.hpp"

namespace zelk::text {

std::optional<std::uint64_t> unsigned_decimal(std::string_view text, std::uint64_t largest) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (n > (largest - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

}  // namespace zelk::text
