// The emulated x87 control word of each thread and the rounding primitives that turn the
// round-to-nearest result of one f64 operation into the result the unit gave in the thread's
// rounding mode. Every game formula is a chain of plain f64 operations, each followed by the
// matching primitive (see value.hpp, which applies them for you).
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::x87 {

// The word every thread starts with: all exceptions masked, 53-bit precision, to nearest.
inline constexpr std::uint16_t initial_control_word = 0x027F;
// Bits 10-11 of the word: 0 to nearest, 1 down, 2 up, 3 toward zero.
inline constexpr std::uint16_t rounding_bits = 0x0C00;

// The number of threads whose word holds a directed mode; changed only by load_control_word.
extern std::atomic<std::uint32_t> directed_threads;

namespace detail {
// The calling thread's word; written only by load_control_word.
inline thread_local std::uint16_t thread_word = initial_control_word;
}  // namespace detail

// The calling thread's current word.
inline std::uint16_t control_word() {
    return detail::thread_word;
}
// The rounding mode (0..3) of the calling thread's word.
inline int thread_mode() {
    return (detail::thread_word >> 10) & 3;
}
// Stores `word` as the calling thread's word and keeps `directed_threads` counting this
// thread exactly while its word holds a directed mode.
void load_control_word(std::uint16_t word);

// The mode the helpers apply: 0 while no thread anywhere is directed, else the thread's mode.
inline int active_mode() {
    int mode = thread_mode();
    if (mode == 0 || directed_threads.load(std::memory_order_relaxed) == 0) return 0;
    return mode;
}

// The primitives; each is called with mode 1, 2 or 3 only.
// c is the nearest a + b (a difference a - b is passed as round_sum(mode, a, -b, a - b)).
double round_sum(int mode, double a, double b, double c);
// c is the nearest a * b.
double round_product(int mode, double a, double b, double c);
// q is the nearest a / b.
double round_quotient(int mode, double a, double b, double q);
// b is the nearest f32 of x; x is the exact value to be stored.
float round_f32(int mode, double x, float b);

// The square root in the active mode.
double sqrt(double x);

// Stores of an f64 value as f32 in the active mode.
float store_f32(double x);
void store_f32_bits(std::uint32_t& out, double x);
void store_f32_into(float& out, double x);
float int_to_f32(std::int32_t a);

// The unit's round-to-integral operation in the active mode.
double round_integer(double x);
// The unit's store as i32 in the active mode: 0x80000000 for NaN and out-of-range values.
std::int32_t f64_to_i32(double x);

// The adjacent representable values, stepping the bit pattern (infinity past the largest
// finite value, through the subnormals to zero).
double next_up(double x);
double next_down(double x);
float next_up(float x);
float next_down(float x);

}  // namespace zelk::x87
