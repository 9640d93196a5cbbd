// The marks' pseudo-random material of a stage, all from one linear generator (x -> 157x + 71 on
// 32 bits): three noise seed tables, a smooth wobble walk of 4,096 steps in two variants and six
// noise tables of 2,048 entries. The same seed and walk accumulator give the same tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::noise {

inline constexpr std::string_view divisor_traps = "a remainder's divisor is 0, 1 or -1: idiv traps";
inline constexpr std::uint32_t walk_seed = 0x7FFFFFF;
inline constexpr std::size_t scratch_words = 6 * marks::noise_entries + 1;  // R0 R1 W0 W1 W2 E, then x

constexpr std::uint32_t next(std::uint32_t x) {
    return 157u * x + 71u;
}

// The three seed tables from the seed, filled from their last entry to their first; gives the
// generator's state after the 256 steps.
std::uint32_t fill_seeds(marks::NoiseTables& tables, std::uint32_t seed);

// The scratch area of the noise tables from the seed x: W0..W2 and E from the top down, then the
// remainders R0 and R1 (the dividend unsigned, the remainder never negative), the last x in the
// final word. A divisor of 0 stops the thread; callers refuse such divisors first.
void fill_noise_tables(std::span<std::uint32_t, scratch_words> out, std::uint32_t seed,
                       std::array<std::int32_t, 2> divisors);

// What follows the seeds: the divisor check, the walk (its accumulator carried in the wobble
// state), 160 smoothing passes, the levelling and the noise tables seeded by the walk's own
// generator. Gives the generator's final state, which becomes the marks' seed.
Result<std::uint32_t> build_noise(marks::NoiseTables& tables, std::array<std::int32_t, 6>& wobble_state);

}  // namespace zelk::effects::noise
