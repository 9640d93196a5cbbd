/*
 * Computes reference results for one sum, product, quotient, square root or narrowing to f32 under
 * the host's own rounding mode. Each public function copies its operands into volatiles and passes
 * in_mode a lambda, which runs between two fesetround calls. The volatile operands stop the
 * compiler from working the result out in advance, where the chosen mode would not apply.
 */
#include "rounding_oracle.hpp"

#include <cfenv>
#include <cmath>

namespace zelk::test::oracle {

namespace {

// A mode outside 1 to 3, including 0, means to nearest.
int host_mode(int mode) {
    switch (mode) {
        case 1:
            return FE_DOWNWARD;
        case 2:
            return FE_UPWARD;
        case 3:
            return FE_TOWARDZERO;
        default:
            return FE_TONEAREST;
    }
}

// The result goes through a volatile so that the compiler cannot move the operation past
// the restoring fesetround.
template <typename Op>
auto in_mode(int mode, Op op) {
    std::fesetround(host_mode(mode));
    volatile decltype(op()) r = op();
    std::fesetround(FE_TONEAREST);
    return static_cast<decltype(op())>(r);
}

}  // namespace

double sum(int mode, double a, double b) {
    volatile double x = a, y = b;
    return in_mode(mode, [&] { return x + y; });
}

double product(int mode, double a, double b) {
    volatile double x = a, y = b;
    return in_mode(mode, [&] { return x * y; });
}

double quotient(int mode, double a, double b) {
    volatile double x = a, y = b;
    return in_mode(mode, [&] { return x / y; });
}

double root(int mode, double v) {
    volatile double x = v;
    return in_mode(mode, [&] { return std::sqrt(static_cast<double>(x)); });
}

float to_f32(int mode, double v) {
    volatile double x = v;
    return in_mode(mode, [&] { return static_cast<float>(x); });
}

}  // namespace zelk::test::oracle
