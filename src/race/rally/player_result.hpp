// A player's rally result entry, built from the race's player table (the race state cell's four
// 67-word player car records) when a single rally's race is over: the player's finish and set-up
// pieces, its record's first 37 words, its rating and the result it finished with (the time
// 3,600,000 and state 6 when it has none).
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race::rally {

inline constexpr std::size_t player_words = 67;
static_assert(player_words * 4 == state_cell::car_record_size);
using PlayerWords = std::array<std::uint32_t, player_words>;

inline constexpr std::uint32_t result_kind = 2;  // a player's result record that holds a result
inline constexpr std::uint32_t no_result_time = 3'600'000, no_result_state = 6;

// What a player finished with: kind 2 a result (its time, its state word, its details and its
// result as a float), any other kind none.
struct PlayerResult {
    std::uint32_t kind = 0;
    std::uint32_t time = 0, state = 0;
    std::array<std::uint8_t, 64> detail{};
    float result = 0;
};

// What a player finished the race with besides its record: its finish blocks, its set-up block
// and its result record.
struct PlayerFinish {
    std::array<std::uint8_t, 32> finish{};
    std::array<std::uint8_t, 16> finish_short{};
    std::array<std::uint8_t, 32> set_up{};
    PlayerResult result;
};

struct ResultEntry {
    std::array<std::uint8_t, 32> finish{};
    std::array<std::uint8_t, 16> finish_short{};
    std::uint32_t word_9 = 0;
    std::array<std::uint32_t, 37> record{};
    std::array<std::uint8_t, 32> set_up{};
    std::int32_t rating = 0;
    std::array<std::uint32_t, 6> kept{};  // the record's words 22, 27, 30, 35, 65 and 66
    std::uint32_t time = 0, state = 0;
    std::array<std::uint8_t, 64> detail{};
    std::int32_t result = 0;  // the float result rounded to an integer, times 10
};

// What race slot n finished with, from its race record of the race state cell: the result record
// (its kind word 0, time word 2, second word 3, float at 16 and the 64 detail bytes after it) and
// the finish block of its last 32 bytes. A slot past 3 is refused.
Result<PlayerFinish> slot_finish(const StateRecord& state, std::uint32_t slot);

// Player p's 67 words of the race state cell; a player past 3 is refused.
Result<PlayerWords> player_words_of(const StateRecord& players, std::uint32_t player);

// Fills player p's entry. The rating is (w10 + w11 + w12 + w13) / 10 + w14 * 6 / 10 in integer
// arithmetic. With a result, its float is rounded by the thread's emulated rounding mode,
// clamped to the 32-bit range (not a number gives 0) and multiplied by 10; the details are
// copied. Without one the entry keeps its details and result. "a player past 3" is refused.
Status player_result_entry(ResultEntry& entry, const StateRecord& players, const PlayerFinish& finish,
                           std::uint32_t player);

}  // namespace zelk::race::rally
