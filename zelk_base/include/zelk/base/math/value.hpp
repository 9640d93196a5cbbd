// The arithmetic value of game formulas: an f64 whose operators round every result as the
// calling thread's x87 control word says, in the order the formula is written. Write sums the
// way the game paired them: a0*b0 + (a1*b1 + a2*b2) forms the last two terms first.
#pragma once

#include <cstdint>

#include "zelk/base/math/x87.hpp"

namespace zelk::x87 {

class Value {
  public:
    constexpr Value() = default;
    // f32 and i32 inputs widen exactly; so do the f64 ones.
    constexpr Value(double v) : v_(v) {}

    constexpr double f64() const { return v_; }
    // The stores of a result: f32 and i32 in the active mode.
    float f32() const { return store_f32(v_); }
    // As f32, with a negative zero replaced by +0.0 (results that are kept positive zero).
    float f32_positive_zero() const {
        float f = store_f32(v_);
        return f == 0 ? 0.0f : f;
    }
    std::int32_t i32() const { return f64_to_i32(v_); }

    friend Value operator+(Value a, Value b) {
        double c = a.v_ + b.v_;
        int mode = active_mode();
        return mode == 0 ? c : round_sum(mode, a.v_, b.v_, c);
    }
    friend Value operator-(Value a, Value b) {
        double c = a.v_ - b.v_;
        int mode = active_mode();
        return mode == 0 ? c : round_sum(mode, a.v_, -b.v_, c);
    }
    friend Value operator*(Value a, Value b) {
        double c = a.v_ * b.v_;
        int mode = active_mode();
        return mode == 0 ? c : round_product(mode, a.v_, b.v_, c);
    }
    friend Value operator/(Value a, Value b) {
        double q = a.v_ / b.v_;
        int mode = active_mode();
        return mode == 0 ? q : round_quotient(mode, a.v_, b.v_, q);
    }
    // Negation is exact (it flips the sign bit).
    friend constexpr Value operator-(Value a) { return Value(-a.v_); }

    Value& operator+=(Value b) { return *this = *this + b; }
    Value& operator-=(Value b) { return *this = *this - b; }
    Value& operator*=(Value b) { return *this = *this * b; }
    Value& operator/=(Value b) { return *this = *this / b; }

    // Comparisons are exact.
    friend constexpr bool operator==(Value a, Value b) { return a.v_ == b.v_; }
    friend constexpr bool operator<(Value a, Value b) { return a.v_ < b.v_; }
    friend constexpr bool operator>(Value a, Value b) { return a.v_ > b.v_; }
    friend constexpr bool operator<=(Value a, Value b) { return a.v_ <= b.v_; }
    friend constexpr bool operator>=(Value a, Value b) { return a.v_ >= b.v_; }

  private:
    double v_ = 0.0;
};

// The status word bits of the unit's compare of a value with a reference: 0x100 when greater,
// 0x4000 when equal, 0 when less, 0x4500 when unordered (a NaN).
inline constexpr std::uint16_t compare_status(double value, double reference) {
    if (value > reference) return 0x100;
    if (value == reference) return 0x4000;
    if (value < reference) return 0;
    return 0x4500;
}

// The square root in the active mode.
inline Value sqrt(Value x) {
    return Value(x87::sqrt(x.f64()));
}

// The three-term sum as the game paired it: a + (b + c).
inline Value sum3(Value a, Value b, Value c) {
    return a + (b + c);
}

// The dot product p0*q0 + (p1*q1 + p2*q2).
inline Value dot3(Value p0, Value q0, Value p1, Value q1, Value p2, Value q2) {
    return p0 * q0 + (p1 * q1 + p2 * q2);
}

}  // namespace zelk::x87
