// The unit's 10-byte extended value (64-bit significand with an explicit integer bit, then the
// sign and a 15-bit exponent biased by 16383), its conversions, and the helpers that take or
// give one.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace zelk::x87 {

struct X87Extended {
    std::array<std::uint8_t, 10> bytes{};

    static X87Extended make(std::uint64_t significand, std::uint16_t sign_exponent) {
        X87Extended e;
        for (int i = 0; i < 8; ++i) e.bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
        e.bytes[8] = static_cast<std::uint8_t>(sign_exponent);
        e.bytes[9] = static_cast<std::uint8_t>(sign_exponent >> 8);
        return e;
    }
    std::uint64_t significand() const {
        std::uint64_t s = 0;
        for (int i = 7; i >= 0; --i) s = (s << 8) | bytes[i];
        return s;
    }
    std::uint16_t sign_exponent() const { return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)); }
    std::uint16_t exponent() const { return sign_exponent() & 0x7FFF; }
    bool negative() const { return (bytes[9] & 0x80) != 0; }

    friend bool operator==(const X87Extended&, const X87Extended&) = default;
};
static_assert(sizeof(X87Extended) == 10);

// Round to nearest, ties to even, whatever the mode.
double f80_to_f64(const X87Extended& k);
// Exact; a NaN is made quiet.
X87Extended f64_to_f80(double x);
// The pair the frame overlay pass uses: a NaN keeps its fraction as it is, and the way back
// rounds the significand first and then scales (twice rounded in the subnormal range).
X87Extended f64_to_extended(double x);
double extended_to_f64(const X87Extended& k);

// Helpers that take an extended value k (converted first with f80_to_f64).
float f80_to_f32(const X87Extended& k);
std::uint32_t f80_to_f32_bits(const X87Extended& k);
std::int32_t f80_to_i32(const X87Extended& k);
float f80_negate_to_f32(const X87Extended& k);
// out = (f32(k*x), f32(k*y), f32(k*z)), in that order.
void f80_scale3(float out[3], const float v[3], const X87Extended& k);

// Helpers that give one.
void int_difference_f80(X87Extended& out, std::int32_t a, std::int32_t b);
void int_to_f80(X87Extended& out, std::int32_t a, bool negate);
// The rounded length sqrt(x*x + (y*y + z*z)) of an f32 vector.
void length3_f32(X87Extended& out, const float v[3]);

// The game's arcsine idiom: clamps k's f32 to [-bound, bound] into `limit`, writes the bound
// back, and gives fdlibm atan2(K, sqrt(1 - v*v)) of the unclamped K, also into `result`.
double f80_arcsine(X87Extended& result, const X87Extended& k, float& limit, float& bound);

}  // namespace zelk::x87
