// The credits race: a demonstration race alone on a course and with a car drawn at random, set
// up from a fixed list of settings, run through the ordinary race start-up and race loop while
// the credits scroll over it, and tidied like any race.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "race/launch/launch_steps.hpp"
#include "race/settings/field_descriptor.hpp"

namespace zelk::race::credits {

inline constexpr std::uint32_t arcade_seed = 0x12345678;
inline constexpr std::uint32_t start_at_back = 2;  // the arcade's mode word: start behind the field
inline constexpr std::size_t setting_count = 74;

// The credits race's settings in their order: the race words, player 1's car set-up and the
// player's words, then the repair list of player 1's car.
std::vector<settings_copy::SettingEntry> race_settings();

// The track and player 1's car drawn with the game's random word from the blocks store's 36
// courses and 23 cars, each with two steps of the word.
std::pair<std::uint32_t, std::uint32_t> draw_course_and_car(Session& session, std::uint32_t& random);

// Clears the words an ordinary launch leaves behind a demonstration: the special race, the shared
// byte, the arcade seed and start mode and the extra plates.
void clear_for_demonstration(Session& session);

// What the credits race reaches besides the launch context.
struct Neighbours {
    std::function<std::uint32_t()> now;            // the game clock
    std::function<std::int32_t()> screen_height;
    std::function<Status()> start_tune;            // the credits tune started and the queue drained
    std::uint32_t* random = nullptr;               // the game's random word
};
// The neighbours over the owners: the system clock, the window record's screen, the audio queue.
Neighbours owners_neighbours(Owners& owners);

}  // namespace zelk::race::credits

namespace zelk::race {

// Runs one credits race; the first error of its steps ends it.
Status credits_race(LaunchContext& context, const credits::Neighbours& neighbours);
Status credits_race(LaunchContext& context);

}  // namespace zelk::race
