// What the effects frame's last three passes (the lens flare, the mark slots and the particle
// bursts) draw with besides the ring's drawing context: the scene owner's view matrix (the
// camera's placement in the world, its row 3 the camera's place), the texture switch with the
// effects' texture the passes settle the recorder with, and the stage sounds record whose two
// cues the bursts raise.
#pragma once

#include <cstdint>
#include <functional>

#include "draw_calls/states/records.hpp"
#include "effects/particles/ring_draw.hpp"
#include "effects/weather/effects_frame.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::sound {
struct StageSounds;
}

namespace zelk::effects {

struct EffectsPassView {
    const RingDraw& draw;
    x87::Matrix4 camera{};
    std::uint32_t texture_switch = 1;
    std::int32_t texture = draw_calls::no_texture;
    sound::StageSounds& stage_sounds;
};

// The three passes' view of an effects frame's view: its camera placed from the view matrix, its
// texture switch and ground-mask texture.
EffectsPassView last_passes_view(const RingDraw& draw, const EffectsView& view, sound::StageSounds& stage_sounds);

// The camera's placement of a world-to-view matrix (rotation rows 0..2, place row 3): the
// rotation transposed, and the place -t R^T, every step rounded.
x87::Matrix4 camera_placement(const x87::Matrix4& view);

// (1 / a) b, the reciprocal first, rounded to f32.
float scaled_reciprocal(float a, float b);

// The recorder settled for an effects batch: while the frame's texture switch is on the effects'
// texture is current (its first change noted).
void settle_effects_texture(const EffectsPassView& pass);

// An upright square about (x, y) of half-side s drawn unclipped as one fan: its corners (x - s,
// y - s), (x + s, y - s), (x + s, y + s), (x - s, y + s), each rounded to f32, at one depth into
// the quad block's four vertices, each vertex then given its rhw, or its colour, by `finish`.
void draw_square(const RingDraw& draw, double x, double y, double s, float depth,
                 const std::function<void(draw_calls::ScreenVertex&)>& finish);

// The marks' random step (x -> 157 x + 71) on the hand-over's seed; gives the new seed.
std::uint32_t next_marks_random(marks::MarksBlock& block);

}  // namespace zelk::effects
