// The game's random draw below a bound, from its random word.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::menu {

// Steps the word (the new bit 0 is bits 0, 1, 2 and 22 xored, then the word is rotated right by
// one) and answers it modulo n. A bound of 0 is refused before the word moves.
Result<std::uint32_t> random_under(std::uint32_t& word, std::uint32_t n);

}  // namespace zelk::menu
