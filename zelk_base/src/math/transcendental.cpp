// The transcendental instructions of the unit, emulated in the thread's rounding mode.
#include "zelk/base/math/transcendental.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::x87 {

namespace {

double from_bits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// Bit 10 of the word picks the truncated pi, but only while some thread is directed.
bool low_pi() {
    return directed_threads.load(std::memory_order_relaxed) != 0 && (control_word() & 0x0400) != 0;
}

// A result of exactly +-1 from a sine or cosine of an inexact angle lies just inside 1 for the
// unit: the modes that round that sign toward zero take the value one unit nearer zero.
double pull_in_one(double s) {
    if (std::fabs(s) != 1.0) return s;
    int mode = active_mode();
    bool inward = (mode == 1 && s > 0) || (mode == 2 && s < 0) || mode == 3;
    return inward ? (s > 0 ? next_down(s) : next_up(s)) : s;
}

// g*pi/4 divided by pi as the unit forms it (both rounded to 64 bits, then the quotient to 53),
// by the sign of y and the active mode.
double special_quarter(int g, bool negative) {
    static constexpr double positive[4] = {0.25, 0.5, 0.75, 1.0};
    static constexpr double negative_by_mode[4][4] = {
        {-0.25, -0.25000000000000006, -0.24999999999999997, -0.25},
        {-0.5, -0.5000000000000001, -0.49999999999999994, -0.5},
        {-0.75, -0.7500000000000001, -0.7499999999999999, -0.75},
        {-1.0, -1.0000000000000002, -0.9999999999999999, -1.0},
    };
    int mode = active_mode();
    if (negative) return negative_by_mode[g - 1][mode];
    if (g == 3 && mode == 2) return 0.7500000000000001;
    return positive[g - 1];
}

double sum_in_mode(double a, double b) {
    double c = a + b;
    int mode = active_mode();
    return mode == 0 ? c : round_sum(mode, a, b, c);
}

}  // namespace

double pi_tail() {
    return from_bits(low_pi() ? 0x3CA1A00000000000ull : 0x3CA1A80000000000ull);
}

double two_pi_tail() {
    return from_bits(low_pi() ? 0x3CB1A00000000000ull : 0x3CB1A80000000000ull);
}

double sin(double x) {
    return pull_in_one(fdlibm::sin(x));
}

double cos(double x) {
    double c = fdlibm::cos(x);
    return x == 0 ? c : pull_in_one(c);
}

std::pair<double, double> sin_cos(double x) {
    return {x87::sin(x), x87::cos(x)};
}

Status axis_rotation_matrix(std::uint8_t axis, float m[9], const X87Extended& angle) {
    int e = angle.exponent();
    if (e >= 16446 && e <= 32766) return Error::bad_input("an angle fsincos cannot take");
    if (axis > 2) return Error::bad_input("an axis past 2");
    // Cells by axis: the 1.0, the four zeros, the two cosines, the sine, the negated sine.
    static constexpr int cells[3][9] = {
        {0, 1, 2, 3, 6, 4, 8, 5, 7},
        {4, 1, 3, 5, 7, 0, 8, 2, 6},
        {8, 2, 5, 6, 7, 0, 4, 1, 3},
    };
    auto [s, c] = sin_cos(f80_to_f64(angle));
    const int* at = cells[axis];
    m[at[0]] = 1.0f;
    for (int i = 1; i <= 4; ++i) m[at[i]] = 0.0f;
    m[at[5]] = store_f32(c);
    m[at[6]] = store_f32(c);
    m[at[7]] = store_f32(s);
    m[at[8]] = store_f32(-s);
    return ok();
}

double atan2_over_pi(double y, double x) {
    bool negative = std::signbit(y);
    if (y == 0) return x < 0 ? special_quarter(4, negative) : y;
    if (x == 0) return special_quarter(2, negative);
    if (std::fabs(x) == std::fabs(y)) return special_quarter(x > 0 ? 1 : 3, negative);
    double a = fdlibm::atan2(y, x);
    double q = a / pi;
    if (!std::isfinite(q)) return q;
    double r = std::fma(-q, pi, a);
    double corr = (r - q * pi_tail()) / pi;
    return sum_in_mode(q, corr);
}

double f80_atan2(float y, float x) {
    // The extended type is the unit's own 80-bit format here; the head and tail split of its
    // result lets the thread's mode round the f64.
    static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);
    long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    double head = static_cast<double>(exact);
    if (!std::isfinite(head)) return head;
    double tail = static_cast<double>(exact - static_cast<long double>(head));
    return sum_in_mode(head, tail);
}

double pi_over(double x) {
    double q = pi / x;
    if (!std::isfinite(q)) return q;
    double r = std::fma(-q, x, pi);
    double corr = (r + pi_tail()) / x;
    return sum_in_mode(q, corr);
}

float angle_complement(float angle) {
    double a = angle;
    double h = two_pi - a;
    double l = h - two_pi;
    double g = (-a - l) + ((l - h) + two_pi) + two_pi_tail();
    return store_f32(sum_in_mode(h, g));
}

Status circle_points(std::span<float> run, std::int32_t count, std::int32_t n, float radius, float scale) {
    if (count <= 0) return ok();
    if (run.size() / 3 < static_cast<std::size_t>(count)) return Error::bad_input("points past their run");
    Value step = pi_over(static_cast<double>(n));
    Value u = 0.0;
    for (std::int32_t k = 0; k < count; ++k) {
        auto [s, c] = sin_cos(u.f64());
        std::size_t at = 3 * static_cast<std::size_t>(k);
        run[at + 1] = (Value(c) * radius).f32();
        run[at] = (Value(s) * radius).f32();
        u = u + step * scale;
    }
    return ok();
}

}  // namespace zelk::x87
