/*
 * Keeps one pending seed for the whole process in a single atomic word, spreads a seed over the
 * race's four generator words and holds the one loading bar. A seed left twice before it is taken
 * keeps only the later value.
 */
#include "race/launch/race_seed.hpp"

#include <bit>

#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {

namespace {
// Keeps a waiting seed of 0 apart from no seed: seed 5 is held as 0x100000005, seed 0 as
// 0x100000000.
constexpr std::uint64_t seed_waiting = std::uint64_t{1} << 32;
}

std::atomic<std::uint64_t>& pending_race_seed() {
    static std::atomic<std::uint64_t> seed{0};
    return seed;
}

void leave_race_seed(std::uint32_t seed) { pending_race_seed().store(seed_waiting | seed); }

std::optional<std::uint32_t> take_race_seed() {
    // One exchange reads and clears together, so two callers cannot both take the same seed.
    const std::uint64_t taken = pending_race_seed().exchange(0);
    if ((taken & seed_waiting) == 0) return std::nullopt;
    return static_cast<std::uint32_t>(taken);
}

std::optional<std::uint32_t> waiting_race_seed() {
    const std::uint64_t waiting = pending_race_seed().load();
    if ((waiting & seed_waiting) == 0) return std::nullopt;
    return static_cast<std::uint32_t>(waiting);
}

std::array<std::uint32_t, 4> seeded_generators(std::uint32_t seed) {
    // Seed 1 gives 1, 1, 1 and 0x00010000 ^ 0x9E3779B9 = 0x9E3679B9.
    return {seed, seed, seed, std::rotl(seed, 16) ^ 0x9E3779B9u};
}

void seed_race_generators(RaceCells& race, std::uint32_t seed) {
    const std::array<std::uint32_t, 4> words = seeded_generators(seed);
    race.random_state[0] = words[0];
    race.random_state[1] = words[1];
    race.random_state[2] = words[2];
    race.generator_d = words[3];
}

LoadBar& load_bar() {
    static LoadBar bar;
    return bar;
}

}  // namespace zelk::race
