/*
 * Prepares what the last effects passes share and draws their squares. last_passes_view turns the
 * frame's view matrix into the camera's placement and keeps references to the drawing context and
 * the stage sounds, so both must outlive the view it returns.
 */
#include "effects/flares/pass_view.hpp"

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::effects {

using x87::Value;

EffectsPassView last_passes_view(const RingDraw& draw, const EffectsView& view, sound::StageSounds& stage_sounds) {
    return EffectsPassView{draw, camera_placement(view.view_matrix), view.texture_switch,
                           static_cast<std::int32_t>(view.mask.textures.mask), stage_sounds};
}

x87::Matrix4 camera_placement(const x87::Matrix4& view) {
    x87::Matrix4 camera;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) camera.at(r, c) = view.at(c, r);
    // This undoes the view's translation: with an unturned view whose place row is (1, 2, 3), the
    // camera stands at (-1, -2, -3). Transposing stands in for inverting only while the rotation
    // rows are orthonormal.
    for (int c = 0; c < 3; ++c)
        camera.at(3, c) = (-x87::dot3(view.at(3, 0), view.at(c, 0), view.at(3, 1), view.at(c, 1), view.at(3, 2), view.at(c, 2))).f32();
    camera.at(3, 3) = 1.0f;
    return camera;
}

// Dividing first and multiplying after can differ in the last bit from b / a.
float scaled_reciprocal(float a, float b) {
    return ((Value(1.0) / Value(a)) * Value(b)).f32();
}

void settle_effects_texture(const EffectsPassView& pass) {
    draw_calls::states::set_texture_if_on(pass.draw.recorder, pass.texture_switch, pass.texture);
}

void draw_square(const RingDraw& draw, double x, double y, double s, float depth,
                 const std::function<void(draw_calls::ScreenVertex&)>& finish) {
    const Value cx = x, cy = y, h = s;
    const std::array<std::array<float, 2>, 4> corners{{{(cx - h).f32(), (cy - h).f32()},
                                                       {(cx + h).f32(), (cy - h).f32()},
                                                       {(cx + h).f32(), (cy + h).f32()},
                                                       {(cx - h).f32(), (cy + h).f32()}}};
    {
        // `finish` runs under this hold, so it must not borrow the fan itself. The hold ends
        // before the fan is drawn.
        session::borrow_for_writing(draw.recorder.fan_borrow);
        session::WriteHold hold(draw.recorder.fan_borrow);
        for (std::size_t k = 0; k < 4; ++k) {
            draw_calls::ScreenVertex& v = draw.recorder.fan[k];
            v.x = corners[k][0];
            v.y = corners[k][1];
            v.z = depth;
            finish(v);
        }
    }
    draw_calls::fans::draw_fan_unclipped(draw.recorder, true, draw.fan_vertices);
}

// The seed is stepped unsigned, so it wraps modulo 2 to the 32: a seed of 1 becomes 228.
// init_marks leaves the starting seed.
std::uint32_t next_marks_random(marks::MarksBlock& block) {
    auto handover = block.handover.write();
    const std::uint32_t seed = static_cast<std::uint32_t>(handover->marks_seed) * 157u + 71u;
    handover->marks_seed = static_cast<std::int32_t>(seed);
    return seed;
}

}  // namespace zelk::effects
