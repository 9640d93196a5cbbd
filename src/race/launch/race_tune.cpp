/*
 * Chooses by priority: the special tune wins over the race music, and the all-zero default, mode
 * 0, means stop.
 */
#include "race/launch/race_tune.hpp"

namespace zelk::race {

RaceTune race_tune(bool special, std::uint32_t tune_choice, const SoundSettings& sound) {
    constexpr std::uint8_t start = 2;
    if (special) return {tune_choice == 1 ? 6u : 5u, 0, sound.music_volume, start};
    if (sound.race_music_on == 1) return {8, 10, sound.race_music_volume, start};
    return {};
}

}  // namespace zelk::race
