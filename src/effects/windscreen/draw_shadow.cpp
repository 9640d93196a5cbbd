/*
 * Draws the plane and shadow marks of a car from three points in the settings. draw_plane lays the
 * plane frame from them, draws the plane quad if it faces the camera, runs the flakes, then sets
 * up the windscreen record and runs the drops before the decal; draw_shadow adds the shadow quad
 * after all that. The frame and the windscreen record live in the marks block, and each step reads
 * what earlier ones stored there, so their order matters. Guards are held in short scopes because
 * the next step often takes the same record again.
 */
#include "effects/windscreen/draw_shadow.hpp"

#include <bit>
#include <cmath>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/flares/pass_view.hpp"
#include "effects/run_shapes.hpp"
#include "effects/weather/weather_box.hpp"
#include "effects/windscreen/drops.hpp"
#include "effects/windscreen/flakes.hpp"
#include "effects/windscreen/marks_quad.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

using x87::Value;
using marks::Point3f;
namespace ms = marks_settings;

namespace {

using PlanePoints = std::array<std::array<std::int32_t, 3>, 3>;  // P, A, B

// Row 0 is the origin P, row 1 the end A of the U side and row 2 the end B of the V side;
// lay_plane and set_up_drops both rely on that order.
PlanePoints settings_plane_points(const MarksSettingsImage& record) {
    PlanePoints points{};
    for (std::size_t k = 0; k < 3; ++k) {
        points[0][k] = record.i32(ms::plane_origin + 4 * k);
        points[1][k] = record.i32(ms::plane_end_a + 4 * k);
        points[2][k] = record.i32(ms::plane_end_b + 4 * k);
    }
    return points;
}

Point3f plane_sum(const Point3f& a, const Point3f& b, double sign) {
    return {(Value(a[0]) + Value(sign) * Value(b[0])).f32(), (Value(a[1]) + Value(sign) * Value(b[1])).f32(),
            (Value(a[2]) + Value(sign) * Value(b[2])).f32()};
}

// The plane quad of a facing plane in a view that shows the windscreen.
Status draw_plane_quad(const ShadowView& view, marks::MarksBlock& block) {
    const marks::ShadowWords words = *block.shadow_words.read();
    // An out-of-range corner number is refused before any state is recorded.
    if (words.plane_corner > 255) return Error::bad_input(std::string(plane_corner_past));
    draw_calls::DrawRecorder& r = view.view.recorder;
    namespace states = draw_calls::states;
    namespace st = draw_calls::state;
    states::set_state(r, 0, st::depth_write);
    states::set_state(r, 2, st::mag_filter);
    states::set_state(r, 2, st::min_filter);
    states::set_texture_if_on(r, view.view.texture_switch, view.plane_texture);
    std::array<Point3f, 4> c;
    {
        const auto plane = block.plane.read();
        // The corners are walked round from the origin: c3 = P, c0 = P + EV, c1 = c0 + EU, c2 = c1
        // - EV. Each step is rounded to f32, so c2 carries the rounding of c0 and c1 and may
        // differ slightly from P + EU.
        c[3] = plane_point(*plane, 0, 0);
        c[0] = plane_sum(c[3], plane->ev, 1);
        c[1] = plane_sum(c[0], plane->eu, 1);
        c[2] = plane_sum(c[1], plane->ev, -1);
    }
    // One corner at or behind the near distance drops the whole quad; it is not clipped against
    // that distance.
    for (const Point3f& corner : c)
        if (at_or_behind_near(corner[2], view.near_value)) return ok();
    constexpr float top = 0.501953125f, end = 0.9999f;
    // In corner order c0 to c3, so v is 0.9999 along the origin's edge and falls to about 0.502
    // along the far V edge: the quad shows the lower half of the texture.
    constexpr std::array<std::array<float, 2>, 4> uv{{{0, top}, {end, top}, {end, end}, {0, end}}};
    {
        // The hold ends with this block, before the fan is drawn from the same vertices.
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        for (std::size_t i = 0; i < 4; ++i) {
            draw_calls::ScreenVertex& v = r.fan[i];
            place_on_screen(v, view.view, c[i]);
            v.z = (((Value(c[i][2]) + Value(words.plane_depth_bias)) + Value(500.0)) * Value(words.depth_scale)).f32();
            v.rhw = scaled_reciprocal(c[i][2], 256.0f);
            v.diffuse = view.effects_colour;
            v.u = uv[i][0];
            v.v = uv[i][1];
        }
    }
    draw_calls::fans::draw_fan_unclipped(r, true, view.view.fan_vertices);
    states::set_state(r, 1, st::depth_write);
    return ok();
}

// The drops' set-up in the windscreen record: the pending count cleared, the drift rate and the
// drops amount, the windscreen's own plane and its facing value. Gives whether it faces the camera.
bool set_up_drops(marks::MarksBlock& block, const MarksSettingsImage& record) {
    const PlanePoints points = settings_plane_points(record);
    // The word is read through a guard that closes within the statement, before the windscreen
    // record is opened for writing.
    const std::int32_t rate_word = block.shadow_words.read()->rate_word;
    auto w = block.windscreen.write();
    // `pending` is the byte offset at which the next drop's vertices go, so each pass has to start
    // it at 0.
    w->pending = 0;
    w->drift_rate = (Value(w->rate_factor) * Value(rate_word)).f32();
    w->drops_amount = (Value(record.i32(ms::drops_amount)) * Value(w->amount_factor)).f32();
    w->top_origin = {x87::int_to_f32(points[0][0]), x87::int_to_f32(points[0][1]), x87::int_to_f32(points[0][2])};
    w->u2 = int_vector_difference(points[1], points[0]);
    const double u2[3] = {w->u2[0], w->u2[1], w->u2[2]};
    // The extent needs the side's full length, so it is taken before u2 is normalised. The same
    // holds for v2 below.
    w->top_extent_u = (Value(x87::length3(u2)) / Value(w->extent_divisors[0])).f32();
    w->v2 = int_vector_difference(points[2], points[0]);
    const double v2[3] = {w->v2[0], w->v2[1], w->v2[2]};
    w->top_extent_v = (Value(x87::length3(v2)) / Value(w->extent_divisors[1])).f32();
    normalise_vector(w->u2.data());
    normalise_vector(w->v2.data());
    // The settings' two sides need not be square to each other. The normal comes from both, then
    // v2 is rebuilt from u2 and the normal: u2 = (1, 0, 0) with v2 = (0.6, 0.8, 0) gives n2 = (0,
    // 0, -1) and v2 = (0, 1, 0).
    w->n2 = cross3(w->v2, w->u2);
    normalise_vector(w->n2.data());
    w->v2 = cross3(w->u2, w->n2);
    // A copy is normalised, since top_origin itself is still needed at full length as the drops'
    // origin.
    Point3f d = w->top_origin;
    normalise_vector(d.data());
    const double dd[3] = {d[0], d[1], d[2]}, nn[3] = {w->n2[0], w->n2[1], w->n2[2]};
    w->facing = Value(dot3(dd, nn)).f32();
    // The plane the drops are drawn on.
    w->o = w->top_origin;
    w->a = w->u2;
    w->b = w->v2;
    w->sx = w->top_extent_u;
    w->sy = w->top_extent_v;
    // The sign bit is tested rather than `< 0`, so -0.0 counts as facing the camera and +0.0 does
    // not.
    return std::signbit(w->facing);
}

// Stretches each template point by the plane's extents and turns it along u2 and v2. The results
// are offsets from the plane's origin, which is not added. It needs the axes and extents that
// set_up_drops stores.
void lay_top_points(marks::Windscreen& w) {
    for (std::size_t k = 0; k < marks::top_point_count; ++k) {
        const float x = (Value(w.template_points[k][0]) * Value(w.top_extent_u)).f32();
        const float y = (Value(w.template_points[k][1]) * Value(w.top_extent_v)).f32();
        w.top_points[k] = {(Value(w.u2[0]) * Value(x) + Value(w.v2[0]) * Value(y)).f32(),
                           (Value(w.u2[1]) * Value(x) + Value(w.v2[1]) * Value(y)).f32(),
                           (Value(w.v2[2]) * Value(y) + Value(w.u2[2]) * Value(x)).f32()};
    }
}

// The drops frame, the batch of what it left pending and the follow-up sweep.
Status run_drops(Session& session, const ShadowView& view, const MarksSettingsImage& record) {
    marks::MarksBlock& block = session.marks;
    // The bits are compared, so +0.0 alone ends the pass here; -0.0 would go on.
    if (std::bit_cast<std::uint32_t>(block.windscreen.read()->drops_amount) == 0) return ok();
    ZELK_TRY(windscreen_drops_frame(view, block));
    std::uint32_t pending = 0, divisor = 1;
    {
        // The count is taken and cleared under one guard, which is closed before the batch is
        // drawn. It holds what is left after the full batches that the drops frame drew itself.
        auto w = block.windscreen.write();
        pending = w->pending;
        divisor = w->pending_divisor;
        if (pending != 0) w->pending = 0;
    }
    if (pending != 0) {
        // `pending` is in bytes, 192 for each drop, and the divisor turns it into a number of
        // drops: with a divisor of 192, 384 bytes make 2 drops.
        const std::int32_t n = x87::int_quotient(static_cast<std::int32_t>(pending), static_cast<std::int32_t>(divisor));
        ZELK_TRY(draw_drop_batch(view.view.recorder, block, static_cast<std::uint32_t>(n)));
    }
    if (record.i32(ms::windscreen_switch) != 0 && block.shadow_words.read()->follow_up != 0 &&
        block.frame.read()->running_copy != 0)
        ZELK_TRY(sweep_drops(block));
    // The drops frame selects its own texture and sets the fan to six vertices; both are put back
    // for the decal that follows.
    draw_calls::states::set_texture_if_on(view.view.recorder, view.view.texture_switch, view.plane_texture);
    view.view.fan_vertices = 4;
    return ok();
}

}  // namespace

Point3f int_vector_difference(const std::array<std::int32_t, 3>& a, const std::array<std::int32_t, 3>& b) {
    return {(Value(a[0]) - Value(b[0])).f32(), (Value(a[1]) - Value(b[1])).f32(), (Value(a[2]) - Value(b[2])).f32()};
}

// Needs u, v and both extents in their final form, which is why lay_plane calls it last. The
// second set is made from the already rounded su and sv, so the first loop must run before the
// second.
void scale_axes(marks::PlaneFrame& p) {
    for (std::size_t k = 0; k < 3; ++k) {
        p.su[k] = (Value(p.scale) * Value(p.u[k])).f32();
        p.sv[k] = (Value(p.scale) * Value(p.v[k])).f32();
    }
    for (std::size_t k = 0; k < 3; ++k) {
        p.su_second[k] = (Value(p.su[k]) * Value(p.second_factors[0][k])).f32();
        p.sv_second[k] = (Value(p.sv[k]) * Value(p.second_factors[1][k])).f32();
    }
    for (std::size_t k = 0; k < 3; ++k) {
        p.eu[k] = ((Value(p.u[k]) * Value(p.extent_u)) * Value(p.first_factors[0][k])).f32();
        p.ev[k] = ((Value(p.v[k]) * Value(p.extent_v)) * Value(p.first_factors[1][k])).f32();
    }
}

// s and t count in the divisors' units. With the divisor 2048 used by draw_plane, extent_u is |A -
// P| / 2048, so s = 2048, t = 0 comes back to A, apart from rounding.
Point3f plane_point(const marks::PlaneFrame& p, double s, double t) {
    const Value a = Value(s) * Value(p.extent_u), b = Value(t) * Value(p.extent_v);
    Point3f out;
    for (std::size_t k = 0; k < 3; ++k) out[k] = ((a * Value(p.u[k]) + b * Value(p.v[k])) + Value(p.origin[k])).f32();
    return out;
}

Point3f lay_plane(marks::PlaneFrame& plane, const PlanePoints& points, const std::array<float, 2>& divisors) {
    plane.origin = {x87::int_to_f32(points[0][0]), x87::int_to_f32(points[0][1]), x87::int_to_f32(points[0][2])};
    plane.u = int_vector_difference(points[1], points[0]);
    const double u[3] = {plane.u[0], plane.u[1], plane.u[2]};
    // A side 4096 long over a divisor of 2048 gives an extent of 2. The length is gone once u is
    // normalised, so this comes first.
    plane.extent_u = (Value(x87::length3(u)) / Value(divisors[0])).f32();
    normalise_vector(plane.u.data());
    plane.v = int_vector_difference(points[2], points[0]);
    const double v[3] = {plane.v[0], plane.v[1], plane.v[2]};
    plane.extent_v = (Value(x87::length3(v)) / Value(divisors[1])).f32();
    normalise_vector(plane.v.data());
    plane.n = cross3(plane.v, plane.u);
    normalise_vector(plane.n.data());
    plane.v = cross3(plane.u, plane.n);
    scale_axes(plane);
    Point3f d = plane.origin;
    normalise_vector(d.data());
    return d;
}

Status draw_plane(Session& session, const ShadowView& view) {
    marks::MarksBlock& block = session.marks;
    // The decal's quad is checked ahead of everything else, so a bad one is refused before any
    // state or fan is recorded.
    ZELK_TRY(check_marks_quad(block.plane_quad, plane_turn_value, block));
    draw_calls::DrawRecorder& r = view.view.recorder;
    namespace states = draw_calls::states;
    namespace st = draw_calls::state;
    states::set_depth(r, 1);
    states::set_state(r, 1, st::depth_write);
    states::set_state(r, 4, st::texture_blend);
    states::set_state(r, 5, st::source_blend);
    states::set_state(r, 6, st::destination_blend);
    states::set_state(r, 1, st::fog);
    states::set_state(r, 1, st::blending);
    InlineSection<MarksSettingsImage>* settings = ZELK_TRY(present_settings(block));
    float facing = 0;
    {
        // Both guards close with this block; draw_plane_quad and the flakes come after it, and the
        // former reads the plane record again.
        const auto record = settings->read();
        auto plane = block.plane.write();
        plane->flakes_amount = x87::int_to_f32(record->i32(ms::flakes_word));
        const Point3f d = lay_plane(*plane, settings_plane_points(*record), {2048.0f, 1024.0f});
        const double dd[3] = {d[0], d[1], d[2]}, nn[3] = {plane->n[0], plane->n[1], plane->n[2]};
        facing = Value(dot3(dd, nn)).f32();
    }
    // The windscreen record carries this plane's facing value while the flakes run; set_up_drops
    // then replaces it with the one it works out itself.
    block.windscreen.write()->facing = facing;
    if (std::signbit(facing) && view.windscreen_switch != 0) ZELK_TRY(draw_plane_quad(view, block));
    ZELK_TRY(windscreen_flakes_frame(session, view));
    settings = ZELK_TRY(present_settings(block));
    // The settings are copied whole, so no guard on them stays open while the drops frame reads
    // them again.
    const MarksSettingsImage record = *settings->read();
    // The set-up runs on every pass and stores its values whichever way the plane faces; the
    // facing decides whether the points are laid and the drops run.
    if (set_up_drops(block, record)) {
        lay_top_points(*block.windscreen.write());
        ZELK_TRY(run_drops(session, view, record));
    }
    const float lift = block.shadow_words.read()->plane_lift;
    return draw_marks_quad(view, {block.plane_quad, marks::plane_constants, lift, plane_turn_value}, false, block);
}

Status draw_shadow(Session& session, const ShadowView& view) {
    marks::MarksBlock& block = session.marks;
    // Checked before draw_plane, so a bad shadow quad is refused while nothing of this pass has
    // been drawn.
    ZELK_TRY(check_marks_quad(block.shadow_quad, shadow_turn_value, block));
    ZELK_TRY(draw_plane(session, view));
    const float lift = block.shadow_words.read()->shadow_lift;
    return draw_marks_quad(view, {block.shadow_quad, marks::shadow_constants, lift, shadow_turn_value}, true, block);
}

}  // namespace zelk::effects
