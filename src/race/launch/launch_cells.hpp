// What a launch keeps beside the owners for the races it runs, shared by every copy of its
// context: the finish scene's racer and table with the race word that is cleared before the
// scene runs, and the session word a network race keeps, sets to 1 while it runs and puts back.
// Each sits behind its own borrow cell.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "zelk/base/memory/inline_section.hpp"

namespace zelk::race {

// The finish table's words (27, then the running flag, which is the Session's `finish_running`).
namespace finish_word {
inline constexpr std::size_t count = 27;
inline constexpr std::size_t shift = 7, end_short = 8, end_long = 9, ease_start = 10, ease_end = 11, rate_a = 12,
                             base_c = 13, base_b = 14, rate_c = 15, rate_b = 16, start_time = 17, finish_time = 18,
                             eased_time = 19, fade_share = 20, fade_start = 21, fade_end = 22, fade_e = 23,
                             fade_b = 24;
}  // namespace finish_word

// The finish table as the game starts with it: the six courses the event flow's finishes take (one
// a class; each the first course, 21, the one every rally starts on) and the tuning: a short scene
// of 4 units and a long one of 8 that fades over its last two, the time easing from 1 to 3 units,
// the car not shifted and the camera standing. Words 17 to 20 are the running scene's.
constexpr std::array<std::uint32_t, finish_word::count> starting_finish_words() {
    std::array<std::uint32_t, finish_word::count> words{};
    for (std::size_t course = 0; course < 6; ++course) words[course] = 21;
    namespace fw = finish_word;
    const std::pair<std::size_t, float> tuning[] = {{fw::end_short, 4.0f}, {fw::end_long, 8.0f},  {fw::ease_start, 1.0f},
                                                    {fw::ease_end, 3.0f},  {fw::fade_start, 6.0f}, {fw::fade_end, 8.0f}};
    for (const auto& [word, value] : tuning) words[word] = std::bit_cast<std::uint32_t>(value);
    return words;
}

// The first words are the finish scenes' courses; the tuning words are only read, words 17 to 20
// are the running scene's.
struct FinishTable {
    std::array<std::uint32_t, finish_word::count> words = starting_finish_words();
    float f32(std::size_t w) const { return std::bit_cast<float>(words.at(w)); }
    void set_f32(std::size_t w, float v) { words.at(w) = std::bit_cast<std::uint32_t>(v); }
};

// The race block's word that the release step before a finish scene clears.
struct FinishRaceBlock {
    std::uint32_t finish_word = 0;
};

// The racer of a finish scene, as the standings steps set it up: the race number car 0 carries,
// its car and the car whose sounds the race takes, the finish section, whether the racer leads
// the championship (the long finish), and a further word the steps clear.
struct FinishRacer {
    std::uint32_t race_number = 0, car_number = 0, sound_car = 0, section = 0, leader = 0, further = 0;
};

struct LaunchCells {
    InlineSection<FinishRacer> racer;
    InlineSection<FinishTable> finish_table;
    InlineSection<FinishRaceBlock> race_block;
    InlineSection<std::uint32_t> session_word;
};

}  // namespace zelk::race
