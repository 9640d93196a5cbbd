// The voices that follow the course's sound spots near the listener from frame to frame: which
// of them are heard (the nearest of a line of spots, one of a group picked at random, one voice
// a kind), their pauses between plays, and their starts, updates and stops.
#pragma once

#include <array>
#include <cstdint>

#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

struct SpotKind {
    std::int32_t sample = 0;  // 0: no sound
    std::int32_t max_plays = 0;  // 0: no limit
    std::int32_t pause_min = 0, pause_max = 0;
};
// Kinds 0..21.
extern const std::array<SpotKind, 22> spot_kinds;
// The line sounds (the nearest of the line is heard, moved to the point of the line nearest the
// listener) and the pick-one sounds (one of the two nearest, at random).
inline constexpr std::array<std::int32_t, 6> line_sounds = {439, 440, 443, 444, 449, 447};
inline constexpr std::array<std::int32_t, 12> pick_one_sounds = {433, 434, 435, 436, 437, 438,
                                                                 441, 442, 432, 446, 448, 451};

Status play_spot_voices(SoundStep& step);

}  // namespace zelk::sound
