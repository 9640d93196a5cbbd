// Extended values: the conversions to and from f64 and the helpers built on them.
#include "zelk/base/math/extended.hpp"

#include <bit>
#include <cmath>

#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::x87 {

namespace {

// Serves twice: as the explicit leading bit of an extended significand and as the sign bit of an
// f64.
constexpr std::uint64_t integer_bit = 0x8000000000000000ull;
constexpr std::uint64_t fraction_mask = 0x000FFFFFFFFFFFFFull;

double with_sign(bool negative, std::uint64_t magnitude_bits) {
    return std::bit_cast<double>(magnitude_bits | (negative ? integer_bit : 0));
}

// v shifted right by `shift` bits (1..127), rounded to nearest with ties to even.
std::uint64_t shift_right_rounded(std::uint64_t v, int shift) {
    if (shift >= 65) return 0;                        // below half of the last kept bit
    if (shift == 64) return v > integer_bit ? 1 : 0;  // exactly half rounds to the even 0
    std::uint64_t kept = v >> shift;
    std::uint64_t dropped = v & ((1ull << shift) - 1);
    std::uint64_t half = 1ull << (shift - 1);
    // A tie moves to the even neighbour: 6 shifted by 2 is 1.5, with kept 1 and dropped equal to
    // half, so the result is 2.
    if (dropped > half || (dropped == half && (kept & 1))) ++kept;
    return kept;
}

// NaN, infinity and zero, shared by both ways back to f64; false when k is none of these.
bool special_to_f64(const X87Extended& k, double& out) {
    std::uint64_t s = k.significand();
    bool negative = k.negative();
    if (k.exponent() == 0x7FFF) {
        // The leading bit is ignored in telling NaN from infinity. The quiet bit is forced on, so
        // a NaN whose set bits all fall among the 11 dropped ones does not turn into infinity.
        if ((s & ~integer_bit) != 0)
            out = with_sign(negative, 0x7FF8000000000000ull | ((s >> 11) & fraction_mask));
        else
            out = with_sign(negative, 0x7FF0000000000000ull);
        return true;
    }
    if (s == 0) {
        out = with_sign(negative, 0);
        return true;
    }
    return false;
}

X87Extended to_extended(double x, bool quiet_nan) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    std::uint64_t fraction = bits & fraction_mask;
    int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field == 0x7FF) {
        if (fraction == 0) return X87Extended::make(integer_bit, sign | 0x7FFF);
        // The only place where quiet_nan matters: without it a signalling NaN keeps its quiet bit
        // clear.
        std::uint64_t nan = (fraction << 11) | integer_bit | (quiet_nan ? 0x4000000000000000ull : 0);
        return X87Extended::make(nan, sign | 0x7FFF);
    }
    if (field == 0) {
        if (fraction == 0) return X87Extended::make(0, sign);
        int z = std::countl_zero(fraction);
        // A subnormal is shifted until its leading bit is set, which the wider exponent allows.
        // The smallest, fraction 1, has z = 63 and exponent 15309, which is 2^-1074.
        return X87Extended::make(fraction << z, static_cast<std::uint16_t>(sign | (15372 - z)));
    }
    // 15360 is the difference of the biases, 16383 - 1023: 1.0 has field 1023 and gets exponent
    // 16383.
    return X87Extended::make((fraction << 11) | integer_bit,
                             static_cast<std::uint16_t>(sign | (field + 15360)));
}

// 2^n for -1022 <= n <= 1023, built from its bit pattern.
double power_of_two(int n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

}  // namespace

double f80_to_f64(const X87Extended& k) {
    double special;
    if (special_to_f64(k, special)) return special;
    bool negative = k.negative();
    std::uint64_t s = k.significand();
    int z = std::countl_zero(s);
    // Exponent 0 has the same scale as exponent 1. The significand is not zero here, so z is at
    // most 63 and the shift below is valid.
    int e = std::max<int>(k.exponent(), 1) - z;
    s <<= z;
    if (e >= 17407) return with_sign(negative, 0x7FF0000000000000ull);
    if (e >= 15361) {
        // From 15361 up the result is a normal f64. Rounding up may carry out of the fraction into
        // the exponent, which is still right: all ones with e = 16383 becomes exactly 2.0.
        std::uint64_t bits = (static_cast<std::uint64_t>(e - 15360) << 52) | ((s >> 11) & fraction_mask);
        std::uint64_t dropped = s & 0x7FF;
        if (dropped > 0x400 || (dropped == 0x400 && (bits & 1))) ++bits;  // a carry may reach infinity
        return with_sign(negative, bits);
    }
    // Subnormal results: the shift runs from 12 at e = 15360 to 127 at 15245, within the helper's
    // range. Rounding up to 2^52 gives the smallest normal number.
    if (e >= 15245) return with_sign(negative, shift_right_rounded(s, 15372 - e));
    return with_sign(negative, 0);
}

X87Extended f64_to_f80(double x) {
    return to_extended(x, true);
}

X87Extended f64_to_extended(double x) {
    return to_extended(x, false);
}

double extended_to_f64(const X87Extended& k) {
    double special;
    if (special_to_f64(k, special)) return special;
    // This conversion already rounds to 53 bits, and the scaling can round again when the result
    // is subnormal, so the last bit may differ from f80_to_f64, which rounds once.
    double v = static_cast<double>(k.significand());
    // 16446 is the bias plus the 63 bits below the leading one: 1.0 has significand 2^63 and power
    // -63. Larger powers go in steps of 1000 to stay within power_of_two's range.
    int power = std::max<int>(k.exponent(), 1) - 16446;
    while (power > 1000) {
        v *= power_of_two(1000);
        power -= 1000;
    }
    while (power < -1000) {
        v *= power_of_two(-1000);
        power += 1000;
    }
    v *= power_of_two(power);
    return k.negative() ? -v : v;
}

float f80_to_f32(const X87Extended& k) {
    return store_f32(f80_to_f64(k));
}

std::uint32_t f80_to_f32_bits(const X87Extended& k) {
    return std::bit_cast<std::uint32_t>(f80_to_f32(k));
}

std::int32_t f80_to_i32(const X87Extended& k) {
    return f64_to_i32(f80_to_f64(k));
}

float f80_negate_to_f32(const X87Extended& k) {
    return store_f32(-f80_to_f64(k));
}

void f80_scale3(float out[3], const float v[3], const X87Extended& k) {
    Value kv = f80_to_f64(k);
    for (int i = 0; i < 3; ++i) out[i] = (kv * v[i]).f32();
}

void int_difference_f80(X87Extended& out, std::int32_t a, std::int32_t b) {
    out = f64_to_f80((Value(a) - Value(b)).f64());
}

void int_to_f80(X87Extended& out, std::int32_t a, bool negate) {
    // Widened before the sign changes, so INT32_MIN negates to 2147483648 without overflow; a
    // negated 0 becomes -0.0.
    double x = a;
    out = f64_to_f80(negate ? -x : x);
}

void length3_f32(X87Extended& out, const float v[3]) {
    Value x = v[0], y = v[1], z = v[2];
    // The grouping fixes the order of the roundings; adding x and y first could change the last
    // bit.
    out = f64_to_f80(sqrt(x * x + (y * y + z * z)).f64());
}

double f80_arcsine(X87Extended& result, const X87Extended& k, float& limit, float& bound) {
    double big_k = f80_to_f64(k);
    float l = store_f32(big_k);
    float b = bound;
    // A NaN is let through here so that the next test replaces it with the lower limit.
    float v = (l < b || std::isnan(l)) ? l : b;
    float w = store_f32(-static_cast<double>(b));
    if (!(v >= w)) v = w;  // a NaN v also becomes w
    limit = v;
    bound = store_f32(-static_cast<double>(w));
    Value s = v;
    Value a = Value(1.0) - s * s;
    double root = sqrt(a).f64();
    // The sine is the unclamped value, the root that of the clamped one: for 1.5 with bound 1 the
    // root is 0 and the angle still a quarter turn.
    double angle = fdlibm::atan2(big_k, root);
    result = f64_to_f80(angle);
    return angle;
}

}  // namespace zelk::x87
