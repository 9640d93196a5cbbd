// Where an arcade game puts a reset car: the checkpoint nearest the car's own that keeps it at
// least eight checkpoints from every computer-driven car among cars 1 to 3, and eight from the
// course's ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zelk::physics {

inline constexpr std::int32_t reset_steps = 64;  // steps 0, -0, 1, -1, ... 63, -63
inline constexpr std::int32_t reset_spacing = 8;

struct ResetSpacing {
    std::optional<std::int32_t> checkpoint;  // none: every step rejected, the car waits a second
    std::int32_t step = 0;                   // the step taken, or 64 when none was
};

// `others` holds the checkpoints of cars 1, 2 and 3 whose driver mode is 2 (none for the rest).
ResetSpacing arcade_reset_checkpoint(std::int32_t kept, const std::array<std::optional<std::int32_t>, 3>& others,
                                     std::int32_t checkpoint_count);

}  // namespace zelk::physics
