// The game's 32-bit shift-register random word.
#pragma once

#include <cstdint>

namespace zelk::math {

// Waits for the calling worker's turn, then steps the word: the new low bit is the xor of bits
// 0, 1, 2 and 22, and the word is rotated right by one. Returns the new word.
std::uint32_t next_random(std::uint32_t& word);

// The second form of the shift register, used by a car's own random state and by the engine
// tables: draws t (the same feedback and rotation as next_random) and leaves the state at
// t XOR 0x87654321. Returns t. It waits for no turn.
inline constexpr std::uint32_t random_mask = 0x87654321u;
std::uint32_t next_random_masked(std::uint32_t& state);

}  // namespace zelk::math
