/*
 * Draws a number from 0 to n - 1, advancing the caller's random word in place.
 */
#include "menu/prepare/random_under.hpp"

#include "zelk/base/math/random.hpp"

namespace zelk::menu {

Result<std::uint32_t> random_under(std::uint32_t& word, std::uint32_t n) {
    if (n == 0) return Error::bad_input("a random number under 0: the original divides by it");
    return math::next_random(word) % n;
}

}  // namespace zelk::menu
