#include "zelk/base/math/random.hpp"

#include <bit>

#include "zelk/base/math/turns.hpp"

namespace zelk::math {

std::uint32_t next_random(std::uint32_t& word) {
    sync::wait_for_turn();
    std::uint32_t w = word;
    std::uint32_t bit = (w ^ (w >> 1) ^ (w >> 2) ^ (w >> 22)) & 1;
    word = std::rotr((w & ~1u) | bit, 1);
    return word;
}

std::uint32_t next_random_masked(std::uint32_t& state) {
    std::uint32_t s = state;
    std::uint32_t bit = (s ^ (s >> 1) ^ (s >> 2) ^ (s >> 22)) & 1;
    std::uint32_t drawn = std::rotr((s & ~1u) | bit, 1);
    state = drawn ^ random_mask;
    return drawn;
}

}  // namespace zelk::math
