// The race sound load: which samples the audio thread keeps ready for a race. The players' cars'
// engine and surface sets, single samples for the third and fourth cars (or the shown cars of a
// race that shares one set), and the co-driver speech, whose name keys it rewrites first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk {
struct Session;
}

namespace zelk::sound {

inline constexpr std::uint32_t first_speech_sample = 237, second_speech_sample = 1085;
inline constexpr std::uint32_t speech_count = 95;
inline constexpr std::uint32_t other_car_base = 461;
// The sample offsets of the shown cars 0..7 of a race that shares one set.
inline constexpr std::array<std::uint32_t, 8> shown_car_bases = {0, 1, 461, 462, 669, 670, 877, 878};

// Sets the name keys of the 95 speeches of two players from the first sample on (first + 2i the
// first player's speech i, first + 2i + 1 the second's), by the two players' speech voices.
Status set_speech_keys(audio::AudioShared& shared, std::uint32_t first_sample, std::uint32_t voice_a,
                       std::uint32_t voice_b);

// A copy of the shown cars' car kinds (in car order), taken under the shown cars' lock; none
// before a race's views have decided them.
std::optional<std::vector<std::uint32_t>> shown_car_kinds(Session& session);

// Sends the race's sound-set commands, as above; `shown` is the shown cars' car kinds, none while
// they are not set.
Status load_race_sound_sets(race::RaceSounds& sounds, audio::AudioShared& shared,
                            const std::optional<std::vector<std::uint32_t>>& shown);

}  // namespace zelk::sound
