/*
 * Steps a random word held by the caller; next_random first waits for the thread's turn,
 * next_random_masked stores its draw XORed.
 */
#include "zelk/base/math/random.hpp"

#include "zelk/base/math/turns.hpp"

namespace zelk::math {

std::uint32_t next_random(std::uint32_t& word) {
    sync::wait_for_turn();
    word = step_random_word(word);
    return word;
}

std::uint32_t next_random_masked(std::uint32_t& state) {
    const std::uint32_t drawn = step_random_word(state);
    state = drawn ^ random_mask;
    return drawn;
}

}  // namespace zelk::math
