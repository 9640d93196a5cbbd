// Packed colours: 32-bit words of four 8-bit channels; 0xFFFFFF is the white that leaves a
// texture unchanged.
#pragma once

#include <cstdint>

namespace zelk::scene {

// Every channel the sum of the two, at most 255.
std::uint32_t add_colours(std::uint32_t a, std::uint32_t b);

}  // namespace zelk::scene
