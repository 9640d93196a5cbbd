/*
 * Builds the effects' noise tables from a chain of pseudo-random draws. build_noise makes a random
 * walk, smooths it and levels it into the two wobble tables; the walk's final generator state then
 * seeds fill_noise_tables, whose scratch words become the remaining tables, and the last state is
 * returned. One more or one fewer draw anywhere changes everything after it. fill_seeds stands
 * apart and works from its caller's seed alone.
 */
#include "zelk/core/effects/noise.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects::noise {
namespace {

using x87::Value;
using Walk = std::vector<std::int32_t>;
constexpr std::size_t steps = marks::wobble_steps;
constexpr std::size_t n = marks::noise_entries;
constexpr std::int32_t most_velocity = 4096;

// build_noise refuses these divisors up front; fill_noise_tables itself panics only on 0.
bool traps(std::int32_t d) {
    return d == 0 || d == 1 || d == -1;
}

std::uint32_t remainder_of(std::uint32_t x, std::int32_t d) {
    // The magnitude is taken in 64 bits because that of the least 32-bit integer does not fit in
    // 32. For x = 10 and d = -3 the result is 1.
    return static_cast<std::uint32_t>(std::uint64_t{x} % static_cast<std::uint64_t>(std::llabs(std::int64_t{d})));
}

// The walk with its own generator from walk_seed; gives that generator's final state.
std::uint32_t walk(const marks::NoiseTables& t, std::array<std::int32_t, 6>& state, Walk& raw) {
    state[0] = 0;
    state[1] = -4096;
    state[2] = 4096;
    state[3] = 2;
    state[marks::wobble::velocity] = 0;
    // Carried in from the caller's state, not reset like the words above, so a second build with
    // the same state continues from the first.
    auto accumulator = static_cast<std::uint32_t>(state[marks::wobble::accumulator]);
    std::uint32_t r = walk_seed;
    std::int32_t g = 0, v = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        // Recorded before this step moves g, so entry 0 comes from g = 0. The shift is done
        // unsigned so that it wraps.
        raw[i] = (Value(t.wobble_gain) * Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(g) << 4))).i32();
        r = next(r);
        const std::uint32_t sum = accumulator + r;
        // An accumulator of 0xFFFFFFF0 plus 0x20 wraps to 0x10, which is smaller than before, so v
        // drops by 2.
        v = sum >= accumulator ? v + 2 : v - 2;  // +2 unless the addition carried out of 32 bits
        accumulator = sum;
        v = std::clamp(v, -most_velocity, most_velocity);
        g = (Value(t.wobble_pull) * Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(g) +
                                                                     static_cast<std::uint32_t>(v))))
                .i32();
    }
    state[0] = g;
    state[marks::wobble::velocity] = v;
    state[marks::wobble::accumulator] = static_cast<std::int32_t>(accumulator);
    return r;
}

// 160 passes, each reading a copy of the pass before; entries 0, 4094 and 4095 stay.
void smooth(const marks::NoiseTables& t, Walk& raw, Walk& prev) {
    const Value previous = t.smooth_weights[0], own = t.smooth_weights[1], after = t.smooth_weights[2];
    for (int pass = 0; pass < 160; ++pass) {
        // The copy is needed because raw[m - 1] has already been overwritten when entry m is
        // worked out.
        prev = raw;
        for (std::size_t m = 1; m <= 4093; ++m)
            raw[m] = ((own * Value(prev[m]) + after * Value(prev[m + 1])) + previous * Value(prev[m - 1])).i32();
    }
}

// The drift taken out: entry i less i slopes, the slope a quotient of the end difference.
void level(const marks::NoiseTables& t, Walk& b) {
    const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[steps - 1]) -
                                                      static_cast<std::uint32_t>(b[0]));
    const Value slope = Value(difference) / Value(t.level_span);
    Value u = 0.0;
    for (std::size_t i = 0; i <= 4093; ++i) {
        b[i] = (Value(b[i]) - u).i32();
        // The offset grows by repeated addition; computing i * slope instead could round
        // differently and change entries.
        u = u + slope;
    }
}

}  // namespace

// Each draw serves three tables, filled from entry 255 down: bits 0-17, bits 10-27, and the top 12
// bits with the lowest 6 placed above them.
std::uint32_t fill_seeds(marks::NoiseTables& tables, std::uint32_t seed) {
    std::uint32_t x = seed;
    for (std::size_t j = 0; j < 256; ++j) {
        x = next(x);
        tables.seeds[0][255 - j] = static_cast<std::int32_t>(x & 0x3FFFF);
        tables.seeds[1][255 - j] = static_cast<std::int32_t>((x >> 10) & 0x3FFFF);
        tables.seeds[2][255 - j] = static_cast<std::int32_t>(std::rotl(x, 12) & 0x3FFFF);
    }
    return x;
}

void fill_noise_tables(std::span<std::uint32_t, scratch_words> out, std::uint32_t seed,
                       std::array<std::int32_t, 2> divisors) {
    if (divisors[0] == 0 || divisors[1] == 0) panic("a remainder's divisor of 0");
    // The last word is left out because it takes the final generator state at the end.
    std::fill(out.begin(), out.end() - 1, 0u);
    const auto table = [&out](std::size_t t) { return out.subspan(t * n, n); };
    std::uint32_t x = seed;
    for (std::size_t k = n; k-- > 0;) {
        x = next(x);
        table(2)[k] = x & 0xFFFFF;
        table(3)[k] = (x >> 10) & 0xFFFFF;
        table(4)[k] = std::rotl(x, 12) & 0xFFFFF;
        // Joins the top two bits with the lowest one: x = 0x80000001 gives 6.
        table(5)[k] = std::rotl(x, 2) & 7;
    }
    // Runs only after the first loop has finished, and takes two draws per entry, one for each
    // divisor.
    for (std::size_t k = n; k-- > 0;) {
        const std::uint32_t x1 = next(x);
        table(0)[k] = remainder_of(x1, divisors[0]);
        x = next(x1);
        table(1)[k] = remainder_of(x, divisors[1]);
    }
    out[scratch_words - 1] = x;
}

Result<std::uint32_t> build_noise(marks::NoiseTables& tables, std::array<std::int32_t, 6>& wobble_state) {
    // Tested first, so a refusal leaves both the tables and the wobble state untouched.
    if (traps(tables.divisors[0]) || traps(tables.divisors[1])) return Error::bad_input(std::string(divisor_traps));
    Walk raw(steps), prev(steps);
    const std::uint32_t r = walk(tables, wobble_state, raw);
    smooth(tables, raw, prev);
    std::copy(raw.begin(), raw.end(), tables.wobble.begin());
    // prev still holds the input of the last pass, so the levelled table comes from the walk after
    // 159 smoothings, while the table above has all 160.
    level(tables, prev);
    std::copy(prev.begin(), prev.end(), tables.wobble_levelled.begin());

    std::vector<std::uint32_t> scratch(scratch_words);
    fill_noise_tables(std::span<std::uint32_t, scratch_words>(scratch.data(), scratch_words), r, tables.divisors);
    for (std::size_t t = 0; t < tables.words.size(); ++t)
        for (std::size_t k = 0; k < n; ++k) tables.words[t][k] = static_cast<std::int32_t>(scratch[t * n + k]);
    // The sixth scratch table holds values 0 to 7, so f takes at most eight different values.
    for (std::size_t k = 0; k < n; ++k)
        tables.f[k] = (Value(tables.noise_gain) * Value(static_cast<std::int32_t>(scratch[5 * n + k])) +
                       Value(tables.noise_base))
                          .f32();
    return scratch[scratch_words - 1];
}

}  // namespace zelk::effects::noise
