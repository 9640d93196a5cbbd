// What a race start takes from whoever launched it: a pending race seed, and the loading bar's
// counters that the loading-progress drawing keeps while the level loads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace zelk::race {

struct RaceCells;

// Bit 32 marks a seed waiting; the low 32 bits are the seed.
std::atomic<std::uint64_t>& pending_race_seed();
void leave_race_seed(std::uint32_t seed);
// The seed waiting, if any; none is left waiting.
std::optional<std::uint32_t> take_race_seed();
// The seed waiting, if any, left waiting.
std::optional<std::uint32_t> waiting_race_seed();

// The race's three generator words take the seed; a fourth word takes (the seed rotated left by
// 16 bits) XOR 0x9E3779B9.
std::array<std::uint32_t, 4> seeded_generators(std::uint32_t seed);
// The race's generators set from a seed as above.
void seed_race_generators(RaceCells& race, std::uint32_t seed);

// Set while the level loads; the frames the loading bar drew and their total drawing time.
struct LoadBar {
    std::atomic<std::uint8_t> loading{0};
    std::atomic<std::uint64_t> frames{0};
    std::atomic<std::uint64_t> micros{0};
};
LoadBar& load_bar();

}  // namespace zelk::race
