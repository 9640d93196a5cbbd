// The small inline sections of the Session that the field accessors and the block store's
// readers reach, with the byte layout of each record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::sections {

// The overlay: view mode, the two players' places (tag and value each), the distance and its
// fraction, the texture changes.
namespace overlay {
inline constexpr std::size_t view_mode = 0;
inline constexpr std::size_t player1_place = 4;  // OptionalWord: tag, value
inline constexpr std::size_t player2_place = 12;
inline constexpr std::size_t distance = 20;
inline constexpr std::size_t distance_fraction = 24;
inline constexpr std::size_t texture_changes = 28;
inline constexpr std::size_t size = 32;
}  // namespace overlay

// The scene lights: the race's per-car cue pairs (kind, value) in the first 64 bytes, then the
// texture upload counts, the flare and haze intensities, the sun's screen place and two flags.
namespace scene_lights {
inline constexpr std::size_t cue_pairs = 0;
inline constexpr std::size_t cue_pair_size = 8;
inline constexpr std::size_t pages_updated = 64;
inline constexpr std::size_t bits_uploaded = 68;
inline constexpr std::size_t flare_intensity = 72;
inline constexpr std::size_t haze_intensity = 76;
inline constexpr std::size_t sun_screen_x = 80;
inline constexpr std::size_t sun_screen_y = 84;
inline constexpr std::size_t not_updating = 88;  // byte
inline constexpr std::size_t not_drawing = 89;   // byte
inline constexpr std::size_t size = 92;
}  // namespace scene_lights

namespace replay_mode {
inline constexpr std::size_t mode = 0;
inline constexpr std::uint32_t recording = 1, playing = 2;  // the mode word's values; 0: none
inline constexpr std::size_t size = 4;
}  // namespace replay_mode

namespace credits {
inline constexpr std::size_t flag = 0;  // byte
inline constexpr std::size_t size = 4;
}  // namespace credits

using Overlay = Image<overlay::size>;
using SceneLights = Image<scene_lights::size>;
using ReplayMode = Image<replay_mode::size>;
using Credits = Image<credits::size>;
// The race's current-car record: a copy of the current car's block.
using CurrentCar = Image<blocks::car_size>;

// The scene lights in their initial state: every car's cue pair (1, 0).
SceneLights initial_scene_lights();

}  // namespace zelk::sections
