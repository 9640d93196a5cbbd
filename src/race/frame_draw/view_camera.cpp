/*
 * Takes one view from camera sources to matrices, then to the sun's screen spot. view_camera
 * settles position, lens and orientation source; build_view_matrices turns that into rotation,
 * view and normal matrices; sky_matrices takes the rotation, and place_sun takes the sky's view
 * matrix and fills the spot that view_light reads. Points are row vectors, with translation in row
 * 3, so in a product the left matrix acts first. Nothing is kept here between calls: the smoothed
 * lean and the sun's spot live in objects the caller passes in.
 */
#include "race/frame_draw/view_camera.hpp"

#include <cmath>

#include "scene/placement/object_placement.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::race::frame_draw {

namespace {

using x87::Matrix4;
using x87::Value;

// Composes `next` onto the running matrix.
void compose_onto(Matrix4& running, const Matrix4& next) {
    Matrix4 scratch = running;
    // The running matrix is the left operand, so `next` acts after the turns already gathered.
    compose_matrices(running, running, next, scratch);
}

// Angles are negated because the world turns opposite to the camera. The order heading, pitch,
// roll undoes a camera rolled, then pitched, then headed; these turns do not commute, so
// reordering them changes the view.
void compose_angles(Matrix4& running, const CameraAngles& angles, const SceneFloats& t) {
    Matrix4 turn;
    view_axis_rotation(turn, 1, -angles.heading, t);
    compose_onto(running, turn);
    view_axis_rotation(turn, 0, -angles.pitch, t);
    compose_onto(running, turn);
    view_axis_rotation(turn, 2, -angles.roll, t);
    compose_onto(running, turn);
}

// The byte angle's radians: 256 to a turn, by pi / 128 rounded to single precision.
constexpr double byte_radian = 0.02454369328916073;

}  // namespace

Matrix4 identity_matrix() {
    Matrix4 m;
    for (int k = 0; k < 4; ++k) m.at(k, k) = 1.0f;
    return m;
}

SceneFloats initial_scene_floats() {
    SceneFloats t;
    t[floats::lean_high] = 1.0f;
    t[floats::near_radius] = 2.0f;
    t[floats::lean_speed] = 100.0f;
    t[floats::sun_base] = 64.0f;
    t[floats::lean_low] = 0.0f;
    t[floats::angle_a] = 65536.0f;
    t[floats::headlight_range] = 1.0f;
    t[floats::lean_gain] = 1.0f;
    // Dividing an angle by both divisors gives radians: 0x40000000 / 65536 = 16384, and 16384 /
    // 10430.38 is about 1.5708, a quarter turn.
    t[floats::angle_b] = static_cast<float>(65536.0 / x87::two_pi);
    t[floats::sun_near] = 16.0f;
    t[floats::lean_scale] = 1.0f / 16.0f;
    t[floats::sun_offset] = 255.0f;
    t[floats::smoothing] = 0.25f;
    t[floats::sun_distance] = 1.0e6f;
    return t;
}

ViewCamera view_camera(const CameraSources& sources, engine_tables::Payload tables) {
    ViewCamera camera;
    if (sources.course_drawing) {
        if (sources.mirror) {
            // Negating x and z together is a half turn about y, not a reflection, so the view
            // looks back from the car without swapping left and right. The angle sets stay zero,
            // since build_view_matrices reads only mirror_normal for a mirror.
            Matrix4 mirror = identity_matrix();
            mirror.at(0, 0) = -1.0f;
            mirror.at(2, 2) = -1.0f;
            Matrix4 turned, scratch = sources.car_camera;
            compose_matrices(turned, mirror, sources.car_camera, scratch);
            camera.mirror_normal = turned;
            cofactor_matrix(0.0f, turned, camera.mirror_normal);
            camera.mirror = true;
            camera.position = sources.car_point;
            // Added as unsigned so that a height near the integer limit wraps instead of
            // overflowing a signed value; the sums below do the same.
            camera.position[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(camera.position[1]) + mirror_rise);
            camera.lens = mirror_lens;
        } else {
            camera.position = sources.race.position;
            camera.lens = sources.race.lens;
            camera.first = sources.race.first;
            camera.second = sources.race.second;
        }
    } else {
        const CameraBlock& block = sources.block;
        camera.lens = sources.race.lens;
        if (sources.flat_depth) {
            camera.position = block.point;
            camera.first = {block.heading, straight_down, 0};
            // The position stays at the block's point; the distance is only handed on here as a
            // height raise.
            camera.race_height_raise = block.distance;
        } else {
            // (0, 0, -distance) turned by the pitch in (y, z), then by the heading in (x, z).
            const auto pitched = engine_tables::rotate_to_int_pair(tables, 0, 0, -block.distance,
                                                                   static_cast<std::uint32_t>(block.pitch));
            const auto headed = engine_tables::rotate_to_ints(tables, 0, pitched[1], pitched[0],
                                                              static_cast<std::uint32_t>(block.heading));
            const std::array<std::int32_t, 3> offset{headed[0], headed[1], headed[2]};
            for (std::size_t k = 0; k < 3; ++k)
                camera.position[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(block.point[k]) +
                                                               static_cast<std::uint32_t>(offset[k]));
            camera.first = {block.heading, block.pitch, 0};
        }
    }
    // Runs after every branch has settled the integer position, because the view matrix's
    // translation is built from these floats.
    for (std::size_t k = 0; k < 3; ++k) camera.position_f[k] = x87::int_to_f32(camera.position[k]);
    return camera;
}

void view_axis_rotation(Matrix4& M, int axis, std::int32_t angle, const SceneFloats& t) {
    const Value radians = Value(angle) / Value(t[floats::angle_a]) / Value(t[floats::angle_b]);
    const auto [s64, c64] = x87::sin_cos(radians.f64());
    const float s = x87::store_f32(s64), c = x87::store_f32(c64);
    M = {};
    const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;  // the two axes the rotation turns
    M.at(axis == 0 ? 0 : axis == 1 ? 1 : 2, axis == 0 ? 0 : axis == 1 ? 1 : 2) = 1.0f;
    M.at(a, a) = c;
    M.at(b, b) = c;
    // The sign flips for axis 1 because (a, b) is (x, z) there, against the cyclic order z, x;
    // this keeps all three axes turning in the same sense.
    M.at(a, b) = axis == 1 ? -s : s;
    M.at(b, a) = axis == 1 ? s : -s;
    M.at(3, 3) = 1.0f;
}

std::int32_t lean_angle(CameraLean& lean, const SceneFloats& t) {
    // Speed becomes a 0 to 1 weight with the initial table: 50 gives 0.5, and 100 or more gives
    // the full lean.
    float c = (Value(lean.speed) / Value(t[floats::lean_speed])).f32();
    if (c < t[floats::lean_low]) c = t[floats::lean_low];
    if (c >= t[floats::lean_high]) c = t[floats::lean_high];
    const Value a = Value(t[floats::angle_a]), b = Value(t[floats::angle_b]);
    const Value target = Value(lean.turn) / a / a / b * Value(c) * Value(t[floats::lean_gain]);
    const Value stored = Value(lean.stored);
    // Each call moves the stored lean a quarter of the way to its target, so an extra call in a
    // frame speeds up the easing.
    lean.stored = (stored + (target - stored) * Value(t[floats::smoothing])).f32();
    // The table's 1/16 is undone by the shift by 4 below, so the angle is a multiple of 16. With
    // speed 100, turn 2^28 and stored 0, z is 64 and the angle 1024; further calls approach 4096.
    const double z = x87::round_integer((a * Value(lean.stored) * Value(t[floats::lean_scale]) * b).f64());
    // Written as a negated range test so that NaN also gives 0; the stored lean has already been
    // updated by then.
    if (!(z >= -2147483648.0 && z <= 2147483647.0)) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(z)) << 4);
}

ViewMatrices build_view_matrices(const ViewCamera& camera, std::uint32_t camera_view, const Matrix4& car_camera,
                                 CameraLean& lean, const SceneFloats& t) {
    ViewMatrices out;
    if (camera.mirror) {
        out.rotation = camera.mirror_normal;
    } else if (camera_view >= 4) {
        out.rotation = identity_matrix();
        compose_angles(out.rotation, camera.first, t);
        compose_angles(out.rotation, camera.second, t);
    } else {
        out.rotation = car_camera;
        cofactor_matrix(0.0f, car_camera, out.rotation);
    }
    // Only camera_view is tested, so a mirror with camera view 1 or 2 leans too, and advances the
    // stored lean.
    if (camera_view == 1 || camera_view == 2) {
        Matrix4 lean_turn;
        view_axis_rotation(lean_turn, 2, lean_angle(lean, t), t);
        compose_onto(out.rotation, lean_turn);
    }
    Matrix4 translation = identity_matrix();
    // The translation is the left operand below: points are first moved relative to the camera,
    // then turned.
    for (int k = 0; k < 3; ++k) translation.at(3, k) = (-Value(camera.position_f[k])).f32();
    Matrix4 scratch = translation;
    compose_matrices(out.view, translation, out.rotation, scratch);
    out.normal = out.rotation;
    cofactor_matrix(0.0f, out.rotation, out.normal);
    return out;
}

SkyMatrices sky_matrices(std::uint8_t sky_turn, std::int32_t sky_height, std::int32_t sky_scale, const Matrix4& rotation,
                         engine_tables::Payload tables) {
    SkyMatrices sky;
    // A turn is 4096 table steps, 16 to each byte unit, and the cosine is read a quarter turn
    // (1024) further on. A sky_turn of 0 masks to step 0, and 64 gives 3072; the cosine index can
    // reach 5104.
    const std::uint32_t step = ((256u - sky_turn) & 0xFFu) * 16u;
    const float s = engine_tables::sine_entry(tables, step), c = engine_tables::sine_entry(tables, step + 1024);
    sky.sine_cosine = {s, c};
    sky.turn = identity_matrix();
    sky.turn.at(0, 0) = c;
    sky.turn.at(2, 2) = c;
    sky.turn.at(0, 2) = -s;
    sky.turn.at(2, 0) = s;
    Matrix4 placement = identity_matrix();
    placement.at(3, 1) = x87::int_to_f32(static_cast<std::int32_t>(256u * static_cast<std::uint32_t>(sky_height)));
    scene::offset_matrix(sky.turn, placement, sky.placed);
    const Value w = Value(x87::sixteenth(static_cast<std::int32_t>(16u * static_cast<std::uint32_t>(sky_scale))));
    // Scales all the cells, the height in row 3 and the corner cell included, so this must follow
    // the placement.
    for (float& cell : sky.placed.m) cell = (Value(cell) * w).f32();
    Matrix4 scratch = sky.placed;
    compose_matrices(sky.view, sky.placed, rotation, scratch);
    return sky;
}

ViewLight view_light(const SunSpot& sun) {
    ViewLight light;
    if (!sun.on_screen) return light;
    // place_sun clamps brightness at 0, so the cast cannot turn a negative value into a huge
    // strength.
    light.strength = static_cast<std::uint32_t>(sun.brightness);
    light.place = sun.screen_f;
    return light;
}

void place_sun(const SunSky& sky, const Matrix4& sky_view, const SceneFloats& t, SunSpot& spot) {
    if (static_cast<std::uint32_t>(sky.fog_near) + static_cast<std::uint32_t>(sky.fog_far) == 0) return;
    // The sum wraps as a byte angle: 200 + 100 becomes 44. A turn of 0 puts the sun along +z, and
    // 64 along +x.
    const std::uint8_t turn = static_cast<std::uint8_t>(sky.sky_turn + sky.sun_turn);
    const Value a = (Value(t[floats::sun_base]) - Value(turn)) * Value(byte_radian);
    const Value e = Value(sky.sun_height) * Value(byte_radian);
    const auto [sa, ca] = x87::sin_cos(a.f64());
    const auto [se, ce] = x87::sin_cos(e.f64());
    const Value r = Value(t[floats::sun_distance]);
    const float direction[3] = {(Value(ca) * Value(ce) * r).f32(), (Value(se) * r).f32(), (Value(sa) * Value(ce) * r).f32()};
    float turned[3];
    scene::rotate_f32(turned, std::span<const float, 15>(sky_view.m.data(), 15), direction);
    const std::int32_t x = Value(turned[0]).i32(), y = Value(turned[1]).i32(), z = Value(turned[2]).i32();
    // Leaving here keeps the whole earlier spot, on_screen included, and keeps the division by z
    // below away from zero.
    if (x87::int_to_f32(z) < t[floats::sun_near]) return;
    const Value s = sky.flat_depth ? Value(sky.lens) / (Value(sky.block_distance) + Value(1)) : Value(sky.lens) / Value(z);
    const float sx = (Value(x) * s + Value(sky.centre[0])).f32();
    // Screen y grows downward, hence the subtraction where x adds.
    const float sy = (Value(sky.centre[1]) - Value(y) * s).f32();
    spot.screen_f = {sx, sy};
    spot.screen = {Value(sx).i32(), Value(sy).i32()};
    // As unsigned, a negative coordinate becomes huge, so one comparison checks both edges.
    spot.on_screen = static_cast<std::uint32_t>(spot.screen[0]) < sky.width &&
                     static_cast<std::uint32_t>(spot.screen[1]) < sky.height;
    const Value dx = Value(sx) - Value(sky.centre[0]), dy = Value(sy) - Value(sky.centre[1]);
    const Value distance = x87::sqrt(dx * dx + dy * dy);
    // Brightness falls with distance from the view's centre: 400 pixels away gives 255 - 100 =
    // 155, and from 1020 on it is 0.
    const std::int32_t brightness = (Value(t[floats::sun_offset]) - Value(t[floats::smoothing]) * distance).i32();
    spot.brightness = brightness < 0 ? 0 : brightness;
}

}  // namespace zelk::race::frame_draw
