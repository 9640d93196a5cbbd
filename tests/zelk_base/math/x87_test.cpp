// The control word, the rounding primitives through the value type, and the conversions.
#include "zelk/base/math/x87.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "mode_scope.hpp"
#include "rounding_oracle.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk {
namespace {

using test::bits;
using test::f32;
using test::f64;
using test::ModeScope;
using x87::Value;

// The operation that run() carries out for a table row. Sqrt, StoreF32, RoundInteger and ToI32
// read operand a alone, and their rows put 0 in b.
enum class Op { Sum, Difference, Product, Quotient, Sqrt, StoreF32, RoundInteger, ToI32 };

// One table row. The expectation is a bit pattern rather than a double because == treats -0 and +0
// as equal, and several rows exist just to tell the two apart.
struct Case {
    const char* name;
    Op op;
    double a;
    double b;
    // The index is the mode number: 0 rounds to nearest with ties to even, 1 down, 2 up, 3 toward
    // zero. For 1 / -3 the last digits are 55, 56, 55, 55: rounding down is the one mode that
    // enlarges this negative value's magnitude.
    std::uint64_t expected[4];  // result bits in modes 0, 1, 2, 3 (f32 and i32 in the low 32 bits)
};

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Rows that double or triple this value expect infinity in all four modes, whereas IEEE directed
// rounding would bring the result back to the largest finite value in modes 1 and 3.
constexpr double max = std::numeric_limits<double>::max();
// Held in 64 bits to fit expected[]. It is the pattern of -2^31 itself and also the answer
// expected for NaN and for values that round outside i32: 2147483647.6 becomes 2^31 in modes 0 and
// 2 and gives this pattern, but stays 0x7FFFFFFF in modes 1 and 3.
constexpr std::uint64_t i32_min = 0x80000000;

// Most inexact rows sit between two neighbouring doubles. 1 + 2^-60 lies below the next double 1 +
// 2^-52, so mode 2 alone ends in 1; 1 - 2^-60 lies above 1 - 2^-53, so modes 1 and 3 step down to
// 0x3FEFFFFFFFFFFFFF. The subnormal product is 24 * (1 + 2^-52) units of 2^-1074, and 24 is
// expected even when rounding up. Ties show in mode 0: 2.5 goes to 2, 3.5 to 4.
const Case cases[] = {
    // Exact-zero sums of operands with different signs: -0 rounding down, +0 otherwise.
    {"one plus minus one", Op::Sum, 1.0, -1.0, {0, 0x8000000000000000, 0, 0}},
    {"minus zero plus minus zero",
     Op::Sum,
     -0.0,
     -0.0,
     {0x8000000000000000, 0x8000000000000000, 0x8000000000000000, 0x8000000000000000}},
    {"zero plus minus zero", Op::Sum, 0.0, -0.0, {0, 0x8000000000000000, 0, 0}},
    {"one less one", Op::Difference, 1.0, 1.0, {0, 0x8000000000000000, 0, 0}},
    {"sum just above one",
     Op::Sum,
     1.0,
     0x1p-60,
     {0x3FF0000000000000, 0x3FF0000000000000, 0x3FF0000000000001, 0x3FF0000000000000}},
    {"sum just below one",
     Op::Sum,
     1.0,
     -0x1p-60,
     {0x3FF0000000000000, 0x3FEFFFFFFFFFFFFF, 0x3FF0000000000000, 0x3FEFFFFFFFFFFFFF}},
    {"negative sum just past minus one",
     Op::Sum,
     -1.0,
     -0x1p-60,
     {0xBFF0000000000000, 0xBFF0000000000001, 0xBFF0000000000000, 0xBFF0000000000000}},
    {"difference just below one",
     Op::Difference,
     1.0,
     0x1p-60,
     {0x3FF0000000000000, 0x3FEFFFFFFFFFFFFF, 0x3FF0000000000000, 0x3FEFFFFFFFFFFFFF}},
    {"sum overflow stays infinite",
     Op::Sum,
     max,
     max,
     {0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000}},
    {"sum of subnormals is exact", Op::Sum, 0x1p-1074, 0x1p-1074, {2, 2, 2, 2}},

    // Products: the fused remainder decides; short operands are exact without it.
    {"tenth times three",
     Op::Product,
     0.1,
     3.0,
     {0x3FD3333333333334, 0x3FD3333333333333, 0x3FD3333333333334, 0x3FD3333333333333}},
    {"minus tenth times three",
     Op::Product,
     -0.1,
     3.0,
     {0xBFD3333333333334, 0xBFD3333333333334, 0xBFD3333333333333, 0xBFD3333333333333}},
    {"three times five",
     Op::Product,
     3.0,
     5.0,
     {0x402E000000000000, 0x402E000000000000, 0x402E000000000000, 0x402E000000000000}},
    {"product underflow stays zero", Op::Product, 0x1p-600, 0x1.8p-600, {0, 0, 0, 0}},
    {"product overflow stays infinite",
     Op::Product,
     max,
     3.0,
     {0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000}},
    // The remainder of a subnormal product can lie below the subnormal range: it rounds to zero
    // and the nearest product stands.
    {"subnormal product", Op::Product, 0x1.0000000000001p-1000, 0x1.8p-70, {24, 24, 24, 24}},

    // Quotients: a zero nearest quotient may become the smallest subnormal.
    {"smallest subnormal over four", Op::Quotient, 0x1p-1074, 4.0, {0, 0, 1, 0}},
    {"minus smallest subnormal over four",
     Op::Quotient,
     -0x1p-1074,
     4.0,
     {0x8000000000000000, 0x8000000000000001, 0x8000000000000000, 0x8000000000000000}},
    {"one third",
     Op::Quotient,
     1.0,
     3.0,
     {0x3FD5555555555555, 0x3FD5555555555555, 0x3FD5555555555556, 0x3FD5555555555555}},
    {"one over minus three",
     Op::Quotient,
     1.0,
     -3.0,
     {0xBFD5555555555555, 0xBFD5555555555556, 0xBFD5555555555555, 0xBFD5555555555555}},
    {"minus one over minus three",
     Op::Quotient,
     -1.0,
     -3.0,
     {0x3FD5555555555555, 0x3FD5555555555555, 0x3FD5555555555556, 0x3FD5555555555555}},
    // The remainder of x / inf is NaN: its sign means nothing and the zero quotient stands.
    {"one over infinity", Op::Quotient, 1.0, inf, {0, 0, 0, 0}},
    {"minus one over infinity",
     Op::Quotient,
     -1.0,
     inf,
     {0x8000000000000000, 0x8000000000000000, 0x8000000000000000, 0x8000000000000000}},
    {"one over zero",
     Op::Quotient,
     1.0,
     0.0,
     {0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000}},

    // Roots: only a positive normal root is corrected.
    {"root of two",
     Op::Sqrt,
     2.0,
     0,
     {0x3FF6A09E667F3BCD, 0x3FF6A09E667F3BCC, 0x3FF6A09E667F3BCD, 0x3FF6A09E667F3BCC}},
    {"root of three",
     Op::Sqrt,
     3.0,
     0,
     {0x3FFBB67AE8584CAA, 0x3FFBB67AE8584CAA, 0x3FFBB67AE8584CAB, 0x3FFBB67AE8584CAA}},
    {"root of four",
     Op::Sqrt,
     4.0,
     0,
     {0x4000000000000000, 0x4000000000000000, 0x4000000000000000, 0x4000000000000000}},
    {"root of minus zero",
     Op::Sqrt,
     -0.0,
     0,
     {0x8000000000000000, 0x8000000000000000, 0x8000000000000000, 0x8000000000000000}},
    {"root of infinity",
     Op::Sqrt,
     inf,
     0,
     {0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000, 0x7FF0000000000000}},

    // Stores to f32: an overflow comes back to the largest finite value only in the modes that
    // round that sign toward zero.
    {"tenth as f32", Op::StoreF32, 0.1, 0, {0x3DCCCCCD, 0x3DCCCCCC, 0x3DCCCCCD, 0x3DCCCCCC}},
    {"above the f32 range", Op::StoreF32, 1e39, 0, {0x7F800000, 0x7F7FFFFF, 0x7F800000, 0x7F7FFFFF}},
    {"below the f32 range", Op::StoreF32, -1e39, 0, {0xFF800000, 0xFF800000, 0xFF7FFFFF, 0xFF7FFFFF}},
    {"just above the largest f32",
     Op::StoreF32,
     0x1.fffffep127 + 0x1p100,
     0,
     {0x7F7FFFFF, 0x7F7FFFFF, 0x7F800000, 0x7F7FFFFF}},
    {"tiny positive as f32", Op::StoreF32, 1e-50, 0, {0, 0, 1, 0}},
    {"tiny negative as f32", Op::StoreF32, -1e-50, 0, {0x80000000, 0x80000001, 0x80000000, 0x80000000}},
    {"f64 infinity as f32", Op::StoreF32, inf, 0, {0x7F800000, 0x7F800000, 0x7F800000, 0x7F800000}},

    // Rounding to an integral value and to i32.
    {"two and a half",
     Op::RoundInteger,
     2.5,
     0,
     {0x4000000000000000, 0x4000000000000000, 0x4008000000000000, 0x4000000000000000}},
    {"minus two and a half",
     Op::RoundInteger,
     -2.5,
     0,
     {0xC000000000000000, 0xC008000000000000, 0xC000000000000000, 0xC000000000000000}},
    {"three and a half",
     Op::RoundInteger,
     3.5,
     0,
     {0x4010000000000000, 0x4008000000000000, 0x4010000000000000, 0x4008000000000000}},
    {"minus four tenths keeps its sign",
     Op::RoundInteger,
     -0.4,
     0,
     {0x8000000000000000, 0xBFF0000000000000, 0x8000000000000000, 0x8000000000000000}},
    {"large values stand",
     Op::RoundInteger,
     0x1p52 + 1,
     0,
     {0x4330000000000001, 0x4330000000000001, 0x4330000000000001, 0x4330000000000001}},
    {"just below 2^31", Op::ToI32, 2147483647.6, 0, {i32_min, 0x7FFFFFFF, i32_min, 0x7FFFFFFF}},
    {"NaN to i32", Op::ToI32, nan, 0, {i32_min, i32_min, i32_min, i32_min}},
    {"minus 2^31 to i32", Op::ToI32, -0x1p31, 0, {i32_min, i32_min, i32_min, i32_min}},
    {"below minus 2^31", Op::ToI32, -2147483649.0, 0, {i32_min, i32_min, i32_min, i32_min}},
    {"minus one and a half", Op::ToI32, -1.5, 0, {0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF}},
};

// Gives the result's bits, with f32 and i32 results in the low half. The rounding mode is no
// argument: it comes from the calling thread's control word, so the caller must have the wanted
// mode in force before the call.
std::uint64_t run(Op op, double a, double b) {
    switch (op) {
        case Op::Sum:
            return bits((Value(a) + Value(b)).f64());
        case Op::Difference:
            return bits((Value(a) - Value(b)).f64());
        case Op::Product:
            return bits((Value(a) * Value(b)).f64());
        case Op::Quotient:
            return bits((Value(a) / Value(b)).f64());
        case Op::Sqrt:
            return bits(x87::sqrt(a));
        case Op::StoreF32:
            return bits(x87::store_f32(a));
        case Op::RoundInteger:
            return bits(x87::round_integer(a));
        case Op::ToI32:
            // The step through an unsigned 32-bit type keeps a negative result out of the high
            // half: -2 becomes 0xFFFFFFFE, while widening the signed value directly would give
            // 0xFFFFFFFFFFFFFFFE and match no row.
            return static_cast<std::uint32_t>(x87::f64_to_i32(a));
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return 0;
}

// Uses EXPECT, so one wrong entry does not hide the others; the message gives the row's name and
// the mode.
TEST(X87Rounding, EdgeCasesInEveryMode) {
    for (const Case& c : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            // Declared inside the inner loop so that one mode's scope ends before the next begins,
            // and the rounding in run() happens while it is alive.
            ModeScope scope(mode);
            EXPECT_EQ(run(c.op, c.a, c.b), c.expected[mode]) << c.name << " in mode " << mode;
        }
    }
}

// Covers a NaN operand as well as NaNs born from inf * 0, 0 / 0 and the root of -1. The check is
// isnan and not a bit pattern, so a NaN's sign and payload are left open.
TEST(X87Rounding, NaNStandsInEveryMode) {
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        EXPECT_TRUE(std::isnan((Value(nan) + 1.0).f64()));
        EXPECT_TRUE(std::isnan((Value(inf) * 0.0).f64()));
        EXPECT_TRUE(std::isnan((Value(0.0) / 0.0).f64()));
        EXPECT_TRUE(std::isnan(x87::sqrt(-1.0)));
        EXPECT_TRUE(std::isnan(x87::store_f32(nan)));
        EXPECT_TRUE(std::isnan(x87::round_integer(nan)));
    }
}

// Operands of the normal range with random significands: the emulation must give what the
// host's own directed rounding gives (no overflow, underflow or exact zero here, where the
// unit's results differ on purpose).
TEST(X87Rounding, AgreesWithHostDirectedRounding) {
    // A fixed seed makes a failing operand pair come up again on the next run. The lambdas below
    // share this generator by reference, so adding or reordering draws changes all later operands.
    std::mt19937_64 random(20261215);
    auto operand = [&](int exponent) {
        // The shift leaves 52 random bits, which fill the fraction field exactly: the significand
        // lies in [1, 2) without rounding. A drawn value of 2^51, for example, gives 1.5.
        double significand = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
        if (random() & 1) significand = -significand;
        return std::ldexp(significand, exponent);
    };
    auto short_operand = [&](int exponent) {  // few significant bits: products often exact
        // The shift leaves 24 bits, so a product of two such values needs at most 48 of the 53
        // available and is exact. Setting the lowest bit keeps the value from being zero, which
        // matters where sb is a divisor.
        double v = static_cast<double>((random() >> 40) | 1);
        return std::ldexp(random() & 1 ? -v : v, exponent);
    };
    // The gap goes past 53 bits in both directions, so some sums have a smaller operand that lies
    // wholly below the larger one's last bit and acts through rounding alone. Exponents of a * b
    // stay near 470 at most in magnitude, far inside the normal range.
    std::uniform_int_distribution<int> exponent(-200, 200), gap(-70, 70);
    for (int i = 0; i < 20000; ++i) {
        int e = exponent(random);
        // Both operands start from the same e, which makes the gap their distance in exponent.
        double a = operand(e), b = operand(e + gap(random));
        double sa = short_operand(e), sb = short_operand(gap(random));
        // A negative operand would give NaN, so the root is taken of the magnitude.
        double root_of = std::fabs(a);
        // Halving bounds the exponent to -100..100, inside the normal f32 range of -126..127, so
        // the store can neither overflow nor become subnormal.
        double narrow = operand(exponent(random) / 2);
        // Mode 0 is left out because the comparison is with directed rounding; the table above
        // covers rounding to nearest.
        for (int mode = 1; mode <= 3; ++mode) {
            ModeScope scope(mode);
            // ASSERT stops at the first mismatch. With 20000 rounds, three modes and eight checks,
            // one broken primitive could otherwise print many thousands of failures.
            ASSERT_EQ(bits((Value(a) + b).f64()), bits(test::oracle::sum(mode, a, b)))
                << a << " + " << b << " mode " << mode;
            // Negating b is exact, so the oracle's sum serves for the difference too.
            ASSERT_EQ(bits((Value(a) - b).f64()), bits(test::oracle::sum(mode, a, -b))) << a << " - " << b;
            ASSERT_EQ(bits((Value(a) * b).f64()), bits(test::oracle::product(mode, a, b))) << a << " * " << b;
            ASSERT_EQ(bits((Value(sa) * sb).f64()), bits(test::oracle::product(mode, sa, sb)))
                << sa << " * " << sb;
            ASSERT_EQ(bits((Value(a) / b).f64()), bits(test::oracle::quotient(mode, a, b)))
                << a << " / " << b;
            ASSERT_EQ(bits((Value(sa) / sb).f64()), bits(test::oracle::quotient(mode, sa, sb)))
                << sa << " / " << sb;
            ASSERT_EQ(bits(x87::sqrt(root_of)), bits(test::oracle::root(mode, root_of))) << root_of;
            ASSERT_EQ(bits(x87::store_f32(narrow)), bits(test::oracle::to_f32(mode, narrow))) << narrow;
        }
    }
}

TEST(X87ControlWord, CountsEachDirectedThreadOnce) {
    // Later counts are compared with this starting value, so the test does not depend on the count
    // being zero.
    std::uint32_t before = x87::directed_threads.load();
    EXPECT_EQ(x87::control_word(), 0x027F);
    // Bits 10 and 11 of the word hold the rounding mode: 0x0E7F has both set, mode 3, and 0x067F
    // has bit 10 alone, mode 1. Loading the same word twice must not count the thread twice.
    x87::load_control_word(0x0E7F);
    x87::load_control_word(0x0E7F);
    EXPECT_EQ(x87::directed_threads.load(), before + 1);
    EXPECT_EQ(x87::thread_mode(), 3);
    x87::load_control_word(0x067F);  // another directed mode: still counted once
    EXPECT_EQ(x87::directed_threads.load(), before + 1);
    EXPECT_EQ(x87::thread_mode(), 1);
    x87::load_control_word(0x037F);  // to nearest again: uncounted
    EXPECT_EQ(x87::directed_threads.load(), before);
    // 0x037F and 0x027F both round to nearest but differ in bit 8, so this shows that the whole
    // word is kept and not just its mode.
    EXPECT_EQ(x87::control_word(), 0x037F);
    // Puts back the word the test began with, as later tests on this thread read it too.
    x87::load_control_word(0x027F);
    EXPECT_EQ(x87::directed_threads.load(), before);
}

// This thread holds mode 1 while a second one computes the same product, so a mode shared between
// threads would show up as equal results.
TEST(X87ControlWord, EachThreadRoundsByItsOwnWord) {
    ModeScope down(1);
    EXPECT_EQ(bits((Value(0.1) * 3.0).f64()), 0x3FD3333333333333u);
    std::uint64_t other_product = 0, other_tail = 0;
    std::uint16_t other_word = 0;
    // The new thread loads no control word: it must start at 0x027F and not inherit mode 1 from
    // its creator. It only stores results, and the join makes them visible before the checks read
    // them.
    std::thread other([&] {
        other_word = x87::control_word();
        other_product = bits((Value(0.1) * 3.0).f64());
        other_tail = bits(x87::pi_tail());
    });
    other.join();
    EXPECT_EQ(other_word, 0x027F);
    // An absolute count: it needs every earlier test to have left its thread at rounding to
    // nearest, and shows that the second thread added nothing.
    EXPECT_EQ(x87::directed_threads.load(), 1u);
    EXPECT_EQ(other_product, 0x3FD3333333333334u);
    EXPECT_EQ(other_tail, 0x3CA1A80000000000u);  // bit 10 clear in the nearest thread
    EXPECT_EQ(bits(x87::pi_tail()), 0x3CA1A00000000000u);
}

TEST(X87Conversions, IntToF32AndStores) {
    ModeScope up(2);
    EXPECT_EQ(bits(x87::int_to_f32(16777217)), 0x4B800001u);  // 2^24 + 1 rounds up to 2^24 + 2
    std::uint32_t word = 0;
    x87::store_f32_bits(word, 0.1);
    EXPECT_EQ(word, 0x3DCCCCCDu);
    float place = 0;
    // Rounding up moves a negative value toward zero, so the pattern ends in CC, where the
    // positive 0.1 above ends in CD.
    x87::store_f32_into(place, -0.1);
    EXPECT_EQ(bits(place), 0xBDCCCCCCu);
}

}  // namespace
}  // namespace zelk
