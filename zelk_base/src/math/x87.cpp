// The control word, the directed-rounding primitives and the conversions built on them.
#include "zelk/base/math/x87.hpp"

#include <bit>
#include <cmath>
#include <limits>

namespace zelk::x87 {

std::atomic<std::uint32_t> directed_threads{0};

namespace {

// The sign of an error term taken by comparison, so a NaN term counts as zero and the nearest
// result stands (x / inf leaves a NaN remainder whose sign bit means nothing).
int sign_of(double r) {
    return (r > 0) - (r < 0);
}

template <typename F, typename U>
F step_up(F x) {
    if (std::isnan(x) || x == std::numeric_limits<F>::infinity()) return x;
    if (x == 0) return std::numeric_limits<F>::denorm_min();
    U bits = std::bit_cast<U>(x);
    return std::bit_cast<F>(x > 0 ? bits + 1 : bits - 1);
}

template <typename F, typename U>
F step_down(F x) {
    if (std::isnan(x) || x == -std::numeric_limits<F>::infinity()) return x;
    if (x == 0) return -std::numeric_limits<F>::denorm_min();
    U bits = std::bit_cast<U>(x);
    return std::bit_cast<F>(x > 0 ? bits - 1 : bits + 1);
}

// The stepping rule shared by sums, products and quotients: c is the nearest result, e the sign
// of (exact value - c).
double apply_step(int mode, double c, int e) {
    if (e == 0 || !std::isfinite(c)) return c;
    if (c == 0) {
        if (mode == 1 && e < 0) return -std::numeric_limits<double>::denorm_min();
        if (mode == 2 && e > 0) return std::numeric_limits<double>::denorm_min();
        return c;
    }
    switch (mode) {
        case 1:
            return e < 0 ? next_down(c) : c;
        case 2:
            return e > 0 ? next_up(c) : c;
        case 3:
            if (c > 0 && e < 0) return next_down(c);
            if (c < 0 && e > 0) return next_up(c);
            return c;
        default:
            return c;
    }
}

// The significant bits of a product operand: 53 less the trailing zeros of its fraction field.
int significant_bits(double x) {
    if (x == 0) return 0;
    std::uint64_t fraction = std::bit_cast<std::uint64_t>(x) & 0x000FFFFFFFFFFFFFull;
    int zeros = fraction == 0 ? 52 : std::countr_zero(fraction);
    return 53 - zeros;
}

}  // namespace

void load_control_word(std::uint16_t word) {
    std::uint16_t& thread_word = detail::thread_word;
    bool was_directed = (thread_word & rounding_bits) != 0;
    bool is_directed = (word & rounding_bits) != 0;
    if (is_directed && !was_directed) directed_threads.fetch_add(1);
    if (!is_directed && was_directed) directed_threads.fetch_sub(1);
    thread_word = word;
}

double next_up(double x) {
    return step_up<double, std::uint64_t>(x);
}
double next_down(double x) {
    return step_down<double, std::uint64_t>(x);
}
float next_up(float x) {
    return step_up<float, std::uint32_t>(x);
}
float next_down(float x) {
    return step_down<float, std::uint32_t>(x);
}

double round_sum(int mode, double a, double b, double c) {
    if (c == 0 && std::signbit(a) != std::signbit(b)) return mode == 1 ? -0.0 : 0.0;
    double t = c - a;
    double err = (b - t) + (a - (c - t));
    return apply_step(mode, c, sign_of(err));
}

double round_product(int mode, double a, double b, double c) {
    if (std::fabs(c) >= 0x1p-1022 && significant_bits(a) + significant_bits(b) <= 53) return c;
    return apply_step(mode, c, sign_of(std::fma(a, b, -c)));
}

double round_quotient(int mode, double a, double b, double q) {
    double r = std::fma(-q, b, a);
    if (r == 0) return q;
    int e = sign_of(r);
    if (b < 0) e = -e;
    return apply_step(mode, q, e);
}

double sqrt(double x) {
    double r = std::sqrt(x);
    int mode = active_mode();
    if (mode == 0) return r;
    double res = std::fma(-r, r, x);
    if (res == 0 || !(r > 0) || !std::isnormal(r)) return r;
    if (mode == 2 && res > 0) return next_up(r);
    if ((mode == 1 || mode == 3) && res < 0) return next_down(r);
    return r;
}

float round_f32(int mode, double x, float b) {
    double d = static_cast<double>(b) - x;
    if (d == 0) return b;
    if (std::isnan(x) || std::isnan(b)) return b;
    if (std::isfinite(b) && b != 0) {
        if (mode == 1 && d > 0) return next_down(b);
        if (mode == 2 && d < 0) return next_up(b);
        if (mode == 3 && b > 0 && d > 0) return next_down(b);
        if (mode == 3 && b < 0 && d < 0) return next_up(b);
        return b;
    }
    // b is zero or infinite and x differs from it.
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (mode == 1 && x < b && b != -inf) return b == 0 ? -tiny : next_down(b);
    if (mode == 2 && x > b && b != inf) return b == 0 ? tiny : next_up(b);
    if (mode == 3 && std::fabs(static_cast<double>(b)) > std::fabs(x))
        return b > 0 ? next_down(b) : next_up(b);
    return b;
}

float store_f32(double x) {
    float b = static_cast<float>(x);
    int mode = active_mode();
    return mode == 0 ? b : round_f32(mode, x, b);
}

void store_f32_bits(std::uint32_t& out, double x) {
    out = std::bit_cast<std::uint32_t>(store_f32(x));
}

void store_f32_into(float& out, double x) {
    out = store_f32(x);
}

float int_to_f32(std::int32_t a) {
    return store_f32(static_cast<double>(a));
}

double round_integer(double x) {
    switch (active_mode()) {
        case 1:
            return std::floor(x);
        case 2:
            return std::ceil(x);
        case 3:
            return std::trunc(x);
        default:
            break;
    }
    if (std::isnan(x) || std::fabs(x) >= 0x1p52) return x;
    // Adding and taking away 2^52 rounds to an integer with ties to even.
    double magnitude = (std::fabs(x) + 0x1p52) - 0x1p52;
    return std::copysign(magnitude, x);
}

std::int32_t f64_to_i32(double x) {
    double v = round_integer(x);
    if (std::isnan(v) || v < -0x1p31 || v >= 0x1p31) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace zelk::x87
