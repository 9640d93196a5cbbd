/*
 * Ends the car pass by refreshing the view values kept in the marks block and leaving the recorder
 * set up for particle quads. The heading and motion steps both work from the frame's view matrix
 * and store into the shared view_close section, from which the quad step then takes its rhw and
 * texture corners. Depth writing is switched off with the quad states and back on as the last act,
 * while the blend and fog states stay as set.
 */
#include "effects/particles/view_close.hpp"

#include <cmath>

#include "draw_calls/states/states.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::effects {
namespace {

using x87::Value;
namespace st = draw_calls::state;

// The direction is the matrix's third column with its y dropped. When x and z are both zero there
// is nothing to measure, so the heading of the last call is kept, though ground is still stored.
void follow_heading(marks::MarksBlock& block, const CarPassFrame& frame) {
    const x87::Matrix4& m = frame.view_matrix;
    const std::array<float, 3> ground{m.at(0, 2), 0.0f, m.at(2, 2)};
    const std::array<float, 3> base = block.view_close.read()->heading_base;
    float heading = block.view_close.read()->heading;
    if (ground[0] != 0.0f || ground[2] != 0.0f) {
        heading = frame.angle(ground, base, *block.angle_search.write());
        // signbit tests the sign and not the value: +0.0 takes the complement, -0.0 does not.
        if (!std::signbit(ground[0])) heading = x87::angle_complement(heading);
    }
    auto view = block.view_close.write();
    view->ground = ground;
    view->heading = heading;
}

void follow_view_motion(marks::MarksBlock& block, const CarPassFrame& frame) {
    const x87::Matrix4& m = frame.view_matrix;
    double place[3];
    x87::transform_vector(place, m, true, 0.0, 0.0, 0.0);
    const std::uint32_t elapsed = block.frame.read()->elapsed;
    auto view = block.view_close.write();
    // Measured against the place stored by the last call, so the new place may be stored only
    // after this loop. From x 10 to x 13 with 20 elapsed, motion is first 3 and ends as 0.15.
    for (std::size_t c = 0; c < 3; ++c) view->motion[c] = (Value(place[c]) - Value(view->place[c])).f32();
    // A zero step has no direction to normalise. The share along the matrix's third row is taken
    // from the unit step, before the division by time, so it does not depend on the frame's
    // length.
    if (view->motion[0] != 0.0f || view->motion[1] != 0.0f || view->motion[2] != 0.0f) {
        float unit[3] = {view->motion[0], view->motion[1], view->motion[2]};
        normalise_vector(unit);
        const double row[3] = {m.at(2, 0), m.at(2, 1), m.at(2, 2)};
        const double along[3] = {unit[0], unit[1], unit[2]};
        view->along = x87::store_f32(dot3(row, along));
    } else {
        view->along = 0.0f;
    }
    for (std::size_t c = 0; c < 3; ++c) view->place[c] = x87::store_f32(place[c]);
    if (elapsed != 0)
        for (float& c : view->motion) c = (Value(c) / Value(elapsed)).f32();
}

void set_quad_states(draw_calls::DrawRecorder& recorder, const EffectsTexture& texture) {
    namespace states = draw_calls::states;
    settle_effects_texture(recorder, texture);
    states::set_depth(recorder, 1);
    states::set_state(recorder, 0, st::depth_write);
    states::set_state(recorder, 4, st::texture_blend);
    states::set_state(recorder, 5, st::source_blend);
    states::set_state(recorder, 6, st::destination_blend);
    states::set_state(recorder, 0, st::fog);
    states::set_state(recorder, 1, st::blending);
}

void lay_quad_block(draw_calls::DrawRecorder& recorder, const marks::ViewClose& view) {
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    const auto [ua, va, ub, vb] = view.quad_corners;
    // The corners run round the rectangle, each sharing a coordinate with its neighbour, as a fan
    // needs. Vertex positions are not written here.
    const std::array<std::array<float, 2>, 4> corners{{{ua, va}, {ub, va}, {ub, vb}, {ua, vb}}};
    for (std::size_t k = 0; k < 4; ++k) {
        draw_calls::ScreenVertex& v = recorder.fan[k];
        v.rhw = view.quad_rhw;
        v.diffuse = 0xFFFFFFFF;
        v.specular = 0;
        v.u = corners[k][0];
        v.v = corners[k][1];
    }
}

}  // namespace

void close_car_pass(marks::MarksBlock& block, CarPassFrame& frame) {
    follow_heading(block, frame);
    follow_view_motion(block, frame);
    const bool timed = frame.timer.shown && frame.timer.shown();
    const std::int32_t start = timed ? frame.timer.now() : 0;
    set_quad_states(frame.recorder, frame.texture);
    lay_quad_block(frame.recorder, *block.view_close.read());
    frame.fan_vertices = 4;
    {
        auto view = block.view_close.write();
        view->inverse_scale = (Value(1.0) / Value(frame.plain_scale)).f32();
    }
    if (frame.timer.shown && frame.timer.shown()) {
        const std::int32_t divisor = block.frame.read()->frame_length;
        const std::int32_t end = frame.timer.now();
        // Two readings back to back measure the cost of a reading itself, which becomes timing_b.
        const std::int32_t first = frame.timer.now(), second = frame.timer.now();
        auto view = block.view_close.write();
        view->timing_a = ratio_times(static_cast<std::int32_t>(static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(start)),
                                     divisor, view->timing_scale_a);
        view->timing_b = ratio_times(static_cast<std::int32_t>(static_cast<std::uint32_t>(second) - static_cast<std::uint32_t>(first)),
                                     divisor, view->timing_scale_b);
    }
    draw_calls::states::set_state(frame.recorder, 1, st::depth_write);
}

}  // namespace zelk::effects
