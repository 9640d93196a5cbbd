// The bump sound of two cars that touch: its volume from their relative speed.
#pragma once

#include <cstdint>
#include <optional>

namespace zelk::physics {

inline constexpr std::int32_t bump_sound = 225;
inline constexpr std::int32_t bump_volume_limit = 64;

// round-to-nearest-even(speed x 200) - 10, at most 64; none at 0 or below (or for NaN).
std::optional<std::int32_t> bump_volume(float relative_speed);

}  // namespace zelk::physics
