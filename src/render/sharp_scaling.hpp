// Sharp scaling: a small picture enlarged so that each of its pixels keeps its colour over the
// middle of its width and blends towards its neighbour only across its edge, over the width of
// one target pixel. The hardware backends' stretch computes the same positions.
#pragma once

#include <cstdint>

namespace zelk::gfx::sharp_scaling {

struct Taps {
    std::uint64_t first = 0, second = 0;
    float blend = 0;  // the weight of the second tap, in [0, 1)
};

// The taps of target pixel `at` of `full` pixels along one axis over a picture of `small` pixels
// (full >= small >= 1), all in single precision.
Taps sharp_position(std::uint64_t at, std::uint64_t full, std::uint64_t small);

}  // namespace zelk::gfx::sharp_scaling
