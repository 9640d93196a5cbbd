/*
 * Builds a flat four-cornered patch from the centre, edges and sizes in a record, turns it by an
 * angle derived from the settings and submits it as a fan. draw_marks_quad runs the whole path: it
 * checks the record, sets the blend states, lays and rotates the corners inside the record, then
 * projects a copy of them into the recorder's fan. A quad dropped at the near test has therefore
 * still updated its record. Vectors are rounded to f32 step by step, so the order of the sums is
 * part of the result.
 */
#include "effects/windscreen/marks_quad.hpp"

#include <bit>
#include <span>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/run_shapes.hpp"
#include "effects/weather/weather_box.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::effects {

using x87::Value;
using marks::Point3f;
namespace ms = marks_settings;

namespace {

// For values of zero and above the integer order is the float order, and a value with its sign bit
// set falls below them. Between two negatives the order turns round: -2 ranks above -1.
std::int32_t quad_bits(float f) {
    return std::bit_cast<std::int32_t>(f);
}

Status refuse_quad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

Point3f scaled3(const Point3f& v, float k) {
    return {(Value(v[0]) * Value(k)).f32(), (Value(v[1]) * Value(k)).f32(), (Value(v[2]) * Value(k)).f32()};
}

Point3f plus3(const Point3f& a, const Point3f& b) {
    return {(Value(a[0]) + Value(b[0])).f32(), (Value(a[1]) + Value(b[1])).f32(), (Value(a[2]) + Value(b[2])).f32()};
}

Point3f minus3(const Point3f& a, const Point3f& b) {
    return {(Value(a[0]) - Value(b[0])).f32(), (Value(a[1]) - Value(b[1])).f32(), (Value(a[2]) - Value(b[2])).f32()};
}

Point3f to_f32(const std::array<double, 3>& v) {
    return {Value(v[0]).f32(), Value(v[1]).f32(), Value(v[2]).f32()};
}

// The frame, the turn and the corners of steps 5 to 12, in the record.
Status lay_marks_quad(marks::MarksQuad& q, const MarksSource& source, const x87::X87Extended& angle) {
    auto& [a, b, c] = q.frame;
    a = q.edge_a;
    b = q.edge_b;
    normalise_vector(a.data());
    normalise_vector(b.data());
    c = cross3(a, b);
    // c is square to both edges, so crossing it with a leaves b as its own part square to a. The
    // direction of a is kept; b and c get unit length next.
    b = cross3(c, a);
    normalise_vector(b.data());
    normalise_vector(c.data());
    // The work matrix serves twice: first as the turn about axis 2, used up into turned_up, then
    // as the matrix with columns a, b and c that carries the turned vector into the frame.
    ZELK_TRY(x87::axis_rotation_matrix(2, q.work.data(), angle));
    const auto& k = source.constants;
    q.turned_up = to_f32(matrix_times_vector(q.work, {k[20], k[19], k[18]}));
    q.work = {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]};
    b = to_f32(matrix_times_vector(q.work, {q.turned_up[0], q.turned_up[1], q.turned_up[2]}));
    // For a unit c, c x (c x b) is b's part in the plane negated, so b ends up pointing against
    // the turned vector and a lies across it.
    a = cross3(c, b);
    b = cross3(c, a);
    a = {(Value(a[0]) * Value(q.width_scale)).f32(), (Value(a[1]) * Value(q.width_scale)).f32(),
         (Value(a[2]) * Value(q.width_scale)).f32()};
    b = {(Value(b[0]) * Value(q.length_scale)).f32(), (Value(b[1]) * Value(q.length_scale)).f32(),
         (Value(b[2]) * Value(q.length_scale)).f32()};
    // The centre is the middle of the edge from corner 0 to corner 1, not of the patch. With
    // centre 0, a = (1,0,0) and b = (0,4,0) the corners are (-1,0,0), (1,0,0), (1,4,0) and
    // (-1,4,0).
    q.corners[0] = minus3(q.centre, a);
    q.corners[1] = plus3(q.centre, a);
    q.corners[2] = plus3(plus3(q.centre, a), b);
    q.corners[3] = plus3(minus3(q.centre, a), b);
    // Column 1 of the work matrix still holds b from before the turn, so the direction of the lift
    // does not follow the angle.
    const Point3f raise = scaled3({q.work[1], q.work[4], q.work[7]}, source.lift);
    for (Point3f& corner : q.corners) corner = plus3(corner, raise);
    // The edge is brought to unit length so that shift acts as a distance, not as a multiple of
    // the width.
    q.shift_vector = minus3(q.corners[1], q.corners[0]);
    normalise_vector(q.shift_vector.data());
    q.shift_vector = {(Value(q.shift) * Value(q.shift_vector[0])).f32(), (Value(q.shift) * Value(q.shift_vector[1])).f32(),
                      (Value(q.shift) * Value(q.shift_vector[2])).f32()};
    for (Point3f& corner : q.corners) corner = minus3(corner, q.shift_vector);
    return ok();
}

}  // namespace

float shadow_turn_value(const MarksSettingsImage& settings) {
    return settings.f32(ms::shadow_turn);
}

float plane_turn_value(const MarksSettingsImage& settings) {
    return settings.f32(ms::plane_turn);
}

// Two straight lines meet at the threshold, which itself takes the upper one. With threshold 10,
// rates 2 and 3 and offsets 1 and 21, e = 5 gives 5 * 2 + 1 = 11 and e = 12 gives (12 - 10) * 3 +
// 21 = 27.
Result<x87::X87Extended> marks_turn_angle(const marks::MarksQuad& quad, TurnReader turn, marks::MarksBlock& block) {
    InlineSection<MarksSettingsImage>* settings = ZELK_TRY(present_settings(block));
    const float e = turn(*settings->read());
    const float t = quad.threshold;
    Value angle;
    if (quad_bits(e) < quad_bits(t))
        angle = Value(e) * Value(quad.rate_below) + Value(quad.offset_below);
    else
        angle = (Value(e) - Value(t)) * Value(quad.rate_above) + Value(quad.offset_above);
    return x87::f64_to_f80(angle.f64());
}

Status check_marks_quad(InlineSection<marks::MarksQuad>& record, TurnReader turn, marks::MarksBlock& block) {
    const marks::MarksQuad quad = *record.read();
    // An undrawn quad succeeds before the limit, the settings and the angle are looked at, so it
    // passes even without settings.
    if (quad.corner_index == marks::no_quad_corner) return ok();
    if (quad.corner_index > 255) return refuse_quad(shadow_corner_past);
    const x87::X87Extended angle = ZELK_TRY(marks_turn_angle(quad, turn, block));
    // The exponent is biased by 16383, so 16446 means a size of 2^63, where the range of fsincos
    // ends. Infinity and NaN have 32767 and are not refused here.
    const std::uint16_t e = angle.exponent();
    if (e >= 16446 && e <= 32766) return refuse_quad(angle_fsincos_refuses);
    return ok();
}

Status draw_marks_quad(const ShadowView& view, const MarksSource& source, bool set_depth, marks::MarksBlock& block) {
    const std::uint32_t index = source.record.read()->corner_index;
    if (index == marks::no_quad_corner) return ok();
    // Checked before any state is recorded, so a refused quad leaves the recorder untouched.
    ZELK_TRY(check_marks_quad(source.record, source.turn, block));
    draw_calls::DrawRecorder& r = view.view.recorder;
    namespace states = draw_calls::states;
    if (set_depth) {
        states::set_depth(r, 1);
        states::set_depth_writes(r);
    }
    set_see_through_states(r);
    const x87::X87Extended angle = ZELK_TRY(marks_turn_angle(*source.record.read(), source.turn, block));
    if (view.rotate_point == nullptr) panic("a marks quad without the scene's point rotation");
    std::array<Point3f, 4> corners;
    {
        auto quad = source.record.write();
        ZELK_TRY(lay_marks_quad(*quad, source, angle));
        const std::span<const float, 15> camera(view.view.view_matrix.m.data(), 15);
        for (Point3f& corner : quad->corners) {
            const x87::X87Extended in[3] = {x87::f64_to_f80(corner[0]), x87::f64_to_f80(corner[1]),
                                            x87::f64_to_f80(corner[2])};
            x87::X87Extended out[3];
            view.rotate_point(out, camera, in);
            for (std::size_t k = 0; k < 3; ++k) corner[k] = Value(x87::f80_to_f64(out[k])).f32();
        }
        corners = quad->corners;
    }
    std::array<std::uint16_t, 8> texels{};
    float texture_scale = 0;
    {
        const auto cells = block.cells.read();
        for (std::size_t k = 0; k < 8; ++k) texels[k] = cells->corners[marks::corner_row_words * index + k];
        texture_scale = cells->cell_scale;
    }
    const std::uint32_t colour = marks_shade(view.shade);
    // The fan goes out unclipped, so a single corner at or behind the near value drops the whole
    // quad.
    for (const Point3f& corner : corners)
        if (at_or_behind_near(corner[2], view.near_value)) return ok();
    const float depth_scale = block.shadow_words.read()->depth_scale;
    {
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        // Vertices 0 to 3 take the texture corners T3, T2, T0, T1.
        constexpr std::size_t corner_of_vertex[4] = {3, 2, 0, 1};
        for (std::size_t i = 0; i < 4; ++i) {
            draw_calls::ScreenVertex& v = r.fan[i];
            place_on_screen(v, view.view, corners[i]);
            v.z = ((Value(corners[i][2]) - Value(source.constants[i])) * Value(depth_scale)).f32();
            v.diffuse = colour;
            const std::size_t t = corner_of_vertex[i];
            v.u = (Value(texels[2 * t]) * Value(texture_scale)).f32();
            v.v = (Value(texels[2 * t + 1]) * Value(texture_scale)).f32();
        }
    }
    draw_calls::fans::draw_fan_unclipped(r, true, view.view.fan_vertices);
    return ok();
}

Point3f cross3(const Point3f& a, const Point3f& b) {
    return {(Value(a[1]) * Value(b[2]) - Value(a[2]) * Value(b[1])).f32(),
            (Value(a[2]) * Value(b[0]) - Value(a[0]) * Value(b[2])).f32(),
            (Value(a[0]) * Value(b[1]) - Value(a[1]) * Value(b[0])).f32()};
}

// The third row adds its terms in another order than the first two. Under rounding the two orders
// can differ in the last bit, so the rows must not be made alike.
std::array<double, 3> matrix_times_vector(const std::array<float, 9>& m, const std::array<double, 3>& v) {
    const Value x = v[0], y = v[1], z = v[2];
    return {(x * Value(m[0]) + (y * Value(m[1]) + z * Value(m[2]))).f64(),
            (x * Value(m[3]) + (y * Value(m[4]) + z * Value(m[5]))).f64(),
            (y * Value(m[7]) + (x * Value(m[6]) + z * Value(m[8]))).f64()};
}

// Each byte lands in 127 to 255, so the mask cuts nothing off: 0 gives 127, 128 gives 191, and
// 0x00FF8000 becomes 0xFFFFBF7F.
std::uint32_t marks_shade(std::uint32_t colour) {
    std::uint32_t shade = 0xFF000000;
    for (std::uint32_t shift = 0; shift < 24; shift += 8) {
        const std::uint32_t b = (colour >> shift) & 0xFF;
        shade |= ((b + 127 - (b >> 1)) & 0xFF) << shift;
    }
    return shade;
}

void place_on_screen(draw_calls::ScreenVertex& vertex, const EffectsView& view, const Point3f& corner) {
    const auto screen = project_to_screen(view, corner[0], corner[1], corner[2]);
    vertex.x = Value(screen[1]).f32();
    vertex.y = Value(screen[2]).f32();
}

bool at_or_behind_near(float z, float near_value) {
    return quad_bits(z) <= quad_bits(near_value);
}

}  // namespace zelk::effects
