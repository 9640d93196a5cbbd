// STAND-IN until the best-times pages' own entry decoding lands (with the best scores table and
// its pages): a best-time row's name, the bytes of its 32-byte name place up to its NUL, or "a
// name past its entry" when the place holds no NUL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view best_time_name_past_entry = "a name past its entry";

Result<std::string> decode_best_time_entry(std::span<const std::uint8_t> row);

}  // namespace zelk::screens
