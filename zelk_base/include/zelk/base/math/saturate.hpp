// Float-to-integer conversion as the game's arithmetic expects it: truncation toward zero,
// values past the range held at its ends, and not-a-number as 0. A plain cast of an
// out-of-range value is undefined in C++.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zelk::math {

template <typename Int>
Int saturating_cast(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

inline std::int32_t saturating_i32(double value) {
    return saturating_cast<std::int32_t>(value);
}

}  // namespace zelk::math
