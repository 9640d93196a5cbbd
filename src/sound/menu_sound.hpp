// The front end's feedback sounds: a set of menu event flags becomes at most one sample every
// 125 ms, the first row of the menu sound table whose flag is set, at the volume of its group.
#pragma once

#include <cstdint>

#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::sound {

inline constexpr std::uint32_t menu_sound_gap_ms = 125;

// The sample of the first table row whose flag is set, and its volume group; none for no row.
struct MenuSound {
    std::int16_t sample = -1;
    std::uint32_t group = 0;
};
MenuSound menu_sound_of(std::uint32_t flags);

// Plays the flags' sound unless the last one was less than 125 ms ago (by the game clock `now`);
// `next_time` is the sound owner's next menu sound time. Every call with flags, with a sound or
// not, blocks the next 125 ms; nothing is sent while the race's sounds are held.
void play_menu_sound(audio::AudioShared& shared, std::int32_t& next_time, std::uint32_t now, std::uint32_t flags);

}  // namespace zelk::sound
