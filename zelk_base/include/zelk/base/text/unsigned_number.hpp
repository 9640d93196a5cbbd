// The developer switches' numbers: an unsigned decimal with an optional leading "+".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelk::text {

// The value of digits with an optional leading "+", when it is at most `largest`; none for an
// empty text, a lone "+", any other character, or a larger value.
std::optional<std::uint64_t> unsigned_decimal(std::string_view text, std::uint64_t largest = ~std::uint64_t{0});

}  // namespace zelk::text
