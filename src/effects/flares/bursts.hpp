// The particle bursts, the effects frame's last pass: a particle system of its own beside the
// ring. Every eighth frame a drift particle is launched from a point on a circle round the camera;
// it rises, slows and throws trail sparks while it climbs, and once its fall is fast enough it
// bursts into 256 sparks of one of eight palettes that fall, slow, fade through their colours
// and die. Sparks are drawn as screen-facing squares; drift particles never are. Each launch and
// each burst raises its cue of the stage sounds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/flares/pass_view.hpp"

namespace zelk::effects {

inline constexpr std::string_view particle_past_ring = "a particle past the ring";
inline constexpr std::string_view particle_other_kind = "a particle of another kind";
inline constexpr std::string_view particle_colour_past = "a particle colour index out of its table";

// The store is full with this many particles live (one slot always stays free).
inline constexpr std::uint32_t particles_full = 4095;

Status run_particles(Session& session, const EffectsPassView& pass);

namespace run_particles_steps {

// The particle's words by name.
namespace word {
inline constexpr std::size_t prev = 0, next = 1, kind = 2, pos_x = 3, last_x = 6, floor_y = 9, vel_x = 10, vel_y = 11,
                             rise = 12, vel_z = 13, size = 14, alpha = 15, fade = 16, life = 17, palette = 18;
}

// pos += vel x ms on each axis, vel_y + rise in place of vel_y when `with_rise` is set.
void move_particle(marks::Particle& p, std::int32_t ms, bool with_rise);
// base + c f(r unit a b), f the sine, or the cosine when `use_cosine` is set.
float circle_point(std::uint32_t random16, float unit, const marks::CircleFactors& circle, bool use_cosine, float base);
// (a - b) c as f32.
float scaled_difference(float a, float b, float c);

}  // namespace run_particles_steps

}  // namespace zelk::effects
