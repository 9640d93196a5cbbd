/*
 * Resets the cars' timers in one pass and hands out the random words in a second, with the draws
 * made in between. A refusal in the first pass therefore leaves the random word unmoved, though
 * cars before the refused one are already reset.
 */
#include "race/launch/race_init_steps.hpp"

#include <array>

#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

namespace {

constexpr std::size_t first_timer = 6 * 4, second_timer = 9 * 4;
constexpr std::size_t random_a = 7 * 4, random_b = 8 * 4;
constexpr std::size_t word_10 = 10 * 4;
constexpr std::size_t timer_byte = 3366;
constexpr std::uint32_t credits_start = 800;

}  // namespace

Status reset_timers(Session& session, std::uint32_t& random_word) {
    const std::uint32_t start =
        blocks_store::blocks_store_ref(session)->u32(blocks_store::word_at(blocks_store::credits_race_word)) != 0
            ? credits_start
            : 0;
    for (std::uint32_t n = 0; n < blocks::car_count; ++n) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, n));
        physics::CarRef car = block.record();
        car.set_u32(second_timer, start);
        car.set_u32(first_timer, start);
        car.set_u8(timer_byte, 0);
        car.set_u32(word_10, 0);
    }
    std::array<std::uint32_t, blocks::car_count> words{};
    // All eight draws are made before any is stored, so a refusal below still leaves the shared
    // word eight steps on.
    for (std::uint32_t& word : words) word = math::next_random(random_word);
    for (std::uint32_t n = 0; n < blocks::car_count; ++n) {
        // No car gets a zero word, and both of its random words take this same value.
        const std::uint32_t word = words[n] == 0 ? 1 : words[n];
        auto block = ZELK_TRY(blocks_store::block_mut(session, n));
        physics::CarRef car = block.record();
        car.set_u32(random_b, word);
        car.set_u32(random_a, word);
    }
    return ok();
}

}  // namespace zelk::race
