/*
 * Computes a replay header's check word, seals the header in place and folds a race result into
 * one word. seal_header must take the check word from the plain words before seal_blocks
 * overwrites them, and it returns that word to the caller.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "zelk/core/race/replay_v2/header.hpp"
#include "zelk/core/saves/cheats.hpp"

namespace zelk::race::replay_v2 {
namespace {

constexpr int check_rotation = 7;
constexpr std::size_t checked_first = 1, checked_last = 62;

std::uint64_t block_value(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    return value;
}

}  // namespace

std::uint32_t check_word(const ReplayHeader& record) {
    std::uint32_t value = record.u32(checked_first * 4);
    for (std::size_t word = checked_first + 1; word <= checked_last; ++word)
        value = std::rotl(value, check_rotation) + record.u32(word * 4);
    return std::rotl(value, check_rotation);
}

// Each block is XORed with the sealed block before it, the first with 0, so the blocks must be
// taken in order. A tail shorter than 8 bytes stays as it is.
void seal_blocks(std::span<std::uint8_t> bytes, std::uint64_t key) {
    std::uint64_t chain = 0;
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        chain = cheats::des_seal(block_value(bytes.data() + at) ^ chain, key);
        std::memcpy(bytes.data() + at, &chain, 8);
    }
}

std::uint64_t seal_key() {
    constexpr char letters[8] = {'q', 'u', 'i', 'l', 't', 'w', 'a', 'x'};
    return block_value(reinterpret_cast<const std::uint8_t*>(letters));
}

std::uint32_t seal_header(ReplayHeader& record) {
    const std::uint32_t key = check_word(record);
    record.set_u32(header::check_word, key);
    seal_blocks(record.bytes_mut(0, header::sealed_size), seal_key());
    return key;
}

std::int32_t result_code(std::uint32_t state_word, std::int32_t result_word, std::uint32_t race_time) {
    if (state_word == 0) return -1;
    if (state_word == 1) return -2;
    if (result_word < 0) return result_word;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(race_time, 35999999));
}

// Rotating left by key % 32 and then XORing with the key gives the result back. Result 5 with key
// 1 becomes 4, which rotates to 2.
std::uint32_t seal_word(std::int32_t result, std::uint32_t key) {
    return std::rotr(static_cast<std::uint32_t>(result) ^ key, static_cast<int>(key % 32));
}

}  // namespace zelk::race::replay_v2
