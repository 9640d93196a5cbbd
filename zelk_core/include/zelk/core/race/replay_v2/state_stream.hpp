// The state stream of a block's state area: frame by frame, for each car the replay cannot
// recompute from its tape, the 40 words of the car's state as prediction errors, each zig-zag
// coded and written as a base-128 varint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::race::replay_v2 {

inline constexpr std::size_t state_words = 40;
inline constexpr std::size_t staging_record_size = 1668;
inline constexpr std::size_t state_slot_size = 4 + state_words * 4;  // the present mark, the words
inline constexpr std::size_t state_record_size = 8 * state_slot_size;
inline constexpr std::size_t stream_room = 42000;
using CarStateWords = std::array<std::uint32_t, state_words>;

// The staging record's byte offsets of the 40 words, and which are kept divided by 1,024.
extern const std::array<std::uint16_t, state_words> state_word_offsets;
bool divided_word(std::size_t word);
// Words 0, 1, 2, 29 and 30 are predicted from the two previous states, the others from the last.
bool predicted_twice(std::size_t word);

// The 40 words of a staging record, and their stream form ((value + 512) >> 10 for a divided word).
CarStateWords car_state_words(std::span<const std::uint8_t, staging_record_size> record);
CarStateWords stream_form(const CarStateWords& words);

// The stream of a second: byte 0 the steps written, then for each step and each flagged car in
// ascending order its 40 errors. A car's previous states start as `start` (stream forms); a slot
// whose present mark is 0 repeats the previous state. A step that would take the stream past
// 42,000 bytes is dropped and the stream ends there. Each step is a state record of 8 slots.
std::vector<std::uint8_t> write_state_stream(std::uint8_t flagged, const std::array<CarStateWords, 8>& start,
                                             std::span<const std::array<std::uint8_t, state_record_size>> steps);

// A stream's words back in full: a divided word's stream form n as n << 10 (word 3 keeps the low
// 22 bits of n).
CarStateWords full_form(const CarStateWords& stream_words);

using StateRecord = std::array<std::uint8_t, state_record_size>;
// Where a stream read stopped on damage: the count found and the limit it passed.
struct StreamDamage {
    std::uint32_t found = 0, limit = 0;
    friend bool operator==(const StreamDamage&, const StreamDamage&) = default;
};
struct StreamRead {
    std::vector<StateRecord> records;  // one a step; the flagged cars' slots present, the others empty
    std::optional<StreamDamage> damage;
};
// The stream read back from the same starting states: damaged (and no records) when byte 0 says
// more than 100 steps, a varint has a fifth byte with its high bit set or runs past the stream.
StreamRead read_state_stream(std::uint8_t flagged, const std::array<CarStateWords, 8>& start,
                             std::span<const std::uint8_t> stream);

}  // namespace zelk::race::replay_v2
