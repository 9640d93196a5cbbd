// The game's 32-bit shift-register random word.
#pragma once

#include <cstdint>

namespace zelk::math {

// Waits for the calling worker's turn, then steps the word: the new low bit is the xor of bits
// 0, 1, 2 and 22, and the word is rotated right by one. Returns the new word.
std::uint32_t next_random(std::uint32_t& word);

}  // namespace zelk::math
