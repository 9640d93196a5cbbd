#include "zelk/base/math/blend_finite.hpp"

#include <bit>
#include <cstdint>

namespace zelk {
namespace {
// Finite when the eight exponent bits are not all ones, whatever the sign.
bool finite_bits(float value) { return (std::bit_cast<std::uint32_t>(value) & 0x7F800000u) != 0x7F800000u; }
}  // namespace

float blend_finite(float a, float b, float t) {
    if (!finite_bits(a) || !finite_bits(b)) return b;
    // Three separate roundings; the build never fuses them (-ffp-contract=off).
    float difference = b - a;
    float product = difference * t;
    return a + product;
}

}  // namespace zelk
