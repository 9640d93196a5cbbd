// Everything one heard car sounds in one sound step: its engine state carried on (revs between
// the physics samples, throttle smoothing, gear changes, overrun crackles, pops and blow-off), its
// distance and approach for the attenuation and the Doppler factor, its engine layers, and then
// its surface, slot, hit, cue and gear sounds.
#pragma once

#include <cstdint>

#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

inline constexpr float speed_of_sound = 337.52f;
inline constexpr float speed_of_sound_reciprocal = 0.0029627874f;
inline constexpr float doppler_smoothing = 0.1f;
inline constexpr float speed_scale = 0.0140625f;
inline constexpr float engine_volume_fraction = 0.7142857f;
inline constexpr float speed_layer_boost = 1.4f;

Status speed_sound(std::uint32_t object_number, SoundStep& step);

// Writes into the object each engine state field whose new value differs from the old copy.
void car_engine_state(RaceSoundObject& object, const EngineState& old_state, const EngineState& new_state);

// The sample a voice plays of a layer whose base sample is given: voices 0 and 1 the base and the
// next, voices 2 and 3 the base plus 461 and 462.
std::uint32_t voice_sample(std::uint32_t base, std::int32_t voice);

struct LayerFigures {
    float rate = 0.0f, volume = 0.0f;
};
// A layer's rate from the revs factor and its volume from the level, times the fraction unless
// the car sounds at full engine volume.
LayerFigures layer_figures(const EngineLayer& layer, float revs_factor, float level, float fraction, bool full);

// Plays one engine layer (index 0 at the position plus the layer offset, 1 at the position less
// it) while the engine turns, else stops its sample.
Status revs_sound(const EngineLayer& layer, std::uint32_t sample, RaceSoundObject& object, int index, float level,
                  SoundStep& step);

}  // namespace zelk::sound
