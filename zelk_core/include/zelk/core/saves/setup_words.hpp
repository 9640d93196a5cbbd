// The six set-up words of a car set-up (a set-up slot's file and a save code's set-up, in the
// file's order) and the values the service area gives each: every word from 0 up to its limit.
// A set-up with a word past its limit is no set-up the service area could have saved: the race
// would read past its tables with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelk::saves::setup_words {

enum Word : std::size_t { tyre, brake_balance, ride_height, suspension_stiffness, steering, gear_ratio };

struct SetupWord {
    std::string_view name;
    std::uint32_t limit;  // the highest value
};
inline constexpr std::array<SetupWord, 6> words{{{"tyres", 5},
                                                 {"brake balance", 100},
                                                 {"ride height", 100},
                                                 {"suspension", 100},
                                                 {"steering", 100},
                                                 {"gear ratio", 4}}};
// Where the words lie in a set-up slot's file.
inline constexpr std::size_t first_word_at = 48;

struct WordPast {
    Word word;
    std::uint32_t value;
};
// The first of the six words past its limit, or none.
std::optional<WordPast> first_word_past(std::span<const std::uint32_t, 6> values);
// "its tyres word 1200 is past 5".
std::string word_past_text(const WordPast& past);

}  // namespace zelk::saves::setup_words
