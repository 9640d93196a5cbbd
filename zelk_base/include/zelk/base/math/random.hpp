// The game's 32-bit shift-register random word.
#pragma once

#include <bit>
#include <cstdint>

namespace zelk::math {

// One step of the word, waiting for no turn: the new top bit is the xor of bits 0, 1, 2 and 22 and
// the rest is the word shifted right by one (a rotation right with the low bit replaced by it).
constexpr std::uint32_t step_random_word(std::uint32_t w) {
    const std::uint32_t bit = (w ^ (w >> 1) ^ (w >> 2) ^ (w >> 22)) & 1;
    return std::rotr((w & ~1u) | bit, 1);
}
static_assert(step_random_word(1) == 0x80000000u && step_random_word(6) == 3u);
// The word stepped in place (no turn); gives the new word.
constexpr std::uint32_t advance_random_word(std::uint32_t& word) {
    word = step_random_word(word);
    return word;
}

// Waits for the calling worker's turn, then steps the word: the new low bit is the xor of bits
// 0, 1, 2 and 22, and the word is rotated right by one. Returns the new word.
std::uint32_t next_random(std::uint32_t& word);

// The second form of the shift register, used by a car's own random state and by the engine
// tables: draws t (the same feedback and rotation as next_random) and leaves the state at
// t XOR 0x87654321. Returns t. It waits for no turn.
inline constexpr std::uint32_t random_mask = 0x87654321u;
std::uint32_t next_random_masked(std::uint32_t& state);

}  // namespace zelk::math
