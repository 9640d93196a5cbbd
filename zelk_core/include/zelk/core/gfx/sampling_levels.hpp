// The display keys that count sampling levels (multisampling, anisotropic filtering): a value
// is checked against the key's choices and rounded down to one of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

struct SamplingChoices {
    std::string_view key;
    std::span<const std::uint32_t> values;  // ascending; 1 is off
};

inline constexpr std::array<std::uint32_t, 4> multisampling_values{1, 2, 4, 8};
inline constexpr std::array<std::uint32_t, 5> anisotropic_values{1, 2, 4, 8, 16};
inline constexpr SamplingChoices multisampling_choices{"multisampling", multisampling_values};
inline constexpr SamplingChoices anisotropic_choices{"anisotropic_filtering", anisotropic_values};

// value is the options reader's integer read of the key: its error passes unchanged. 0 or a value
// above the largest choice is refused with "{key} is one of [1, 2, ...] (1 is off)"; otherwise
// the largest choice not above the value (1 when every choice is above it).
Result<std::uint32_t> sampling_levels(const SamplingChoices& choices, const Result<std::int64_t>& value);

}  // namespace zelk::gfx
