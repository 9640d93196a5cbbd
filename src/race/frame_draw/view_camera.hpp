// The camera of one race view and the matrices it sees the course through: where the camera
// stands (the race camera, a mirror place behind the car, or the view's camera block), the
// rotation from its angles or the car camera, the lean of the car-following cameras, the view
// matrix, the sky dome's matrix and where the sun stands on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::race::frame_draw {

// The scene's float table, shared by every view and read by slot number. The slots bind; the
// values are the session's initial tables' (placeholders until those tables are loaded).
struct SceneFloats {
    std::array<float, 64> t{};
    float operator[](std::size_t slot) const { return t[slot]; }
    float& operator[](std::size_t slot) { return t[slot]; }
};
namespace floats {
inline constexpr std::size_t lean_high = 12, near_radius = 13, lean_speed = 19, sun_base = 22, lean_low = 29,
                             angle_a = 30, headlight_range = 31, lean_gain = 36, angle_b = 37, sun_near = 49,
                             lean_scale = 51, sun_offset = 52, smoothing = 54, sun_distance = 55;
}  // namespace floats
// A table whose angle divisors turn 2^32 units into one turn (T[30] x T[37] = 2^32 / 2 pi).
SceneFloats initial_scene_floats();

x87::Matrix4 identity_matrix();

// Heading, pitch and roll: 32-bit camera angles, 2^32 to a turn.
struct CameraAngles {
    std::int32_t heading = 0, pitch = 0, roll = 0;
};

// The race camera as the plain slot holds it.
struct RaceCamera {
    std::array<std::int32_t, 3> position{};
    float lens = 0;
    CameraAngles first, second;
};

// The view's camera block: a point, a distance, a pitch and a heading.
struct CameraBlock {
    std::array<std::int32_t, 3> point{};
    std::int32_t distance = 0, pitch = 0, heading = 0;
};

// Where the camera of a view comes from.
struct CameraSources {
    bool course_drawing = true;   // the view's course-drawing flag
    bool mirror = false;          // a mirror place
    bool flat_depth = false;      // the course preferences' flat_depth
    x87::Matrix4 car_camera;      // the car camera's matrix
    std::array<std::int32_t, 3> car_point{};  // the car camera's point
    RaceCamera race;
    CameraBlock block;
};

struct ViewCamera {
    std::array<std::int32_t, 3> position{};
    std::array<float, 3> position_f{};
    float lens = 0;
    CameraAngles first, second;
    bool mirror = false;
    x87::Matrix4 mirror_normal;   // a mirror place: the normal matrix of the turned car camera
    std::int32_t race_height_raise = 0;  // flat_depth: what the race camera's height rises by
};

inline constexpr float mirror_lens = 256.0f;
inline constexpr std::int32_t mirror_rise = 0x8000;
inline constexpr std::int32_t straight_down = 0x40000000;

ViewCamera view_camera(const CameraSources& sources, engine_tables::Payload tables);

// M becomes the rotation about axis 0 (x), 1 (y) or 2 (z) by `angle` / T[30] / T[37] radians.
void view_axis_rotation(x87::Matrix4& M, int axis, std::int32_t angle, const SceneFloats& t);

// What the lean of the car-following cameras (views 1 and 2) reads and keeps.
struct CameraLean {
    float speed = 0;        // the camera's speed value
    std::int32_t turn = 0;  // the camera's turn value
    float stored = 0;       // kept from frame to frame
};
// The lean's z angle; the stored lean moves toward its target by T[54].
std::int32_t lean_angle(CameraLean& lean, const SceneFloats& t);

struct ViewMatrices {
    x87::Matrix4 rotation, view, normal;
};
// The view's rotation (the mirror normal, the two angle sets for camera views 4 and above, the
// car camera's normal matrix for 0 to 3), the lean for views 1 and 2, then the view matrix (the
// negated camera position turned by the rotation) and its normal matrix.
ViewMatrices build_view_matrices(const ViewCamera& camera, std::uint32_t camera_view, const x87::Matrix4& car_camera,
                                 CameraLean& lean, const SceneFloats& t);

// The sky dome turned by sky_turn (a byte angle), raised by 256 x sky_height, scaled by the view's
// sky scale w as (16 w) / 16 and seen through the view's rotation.
struct SkyMatrices {
    x87::Matrix4 turn;  // the y rotation
    std::array<float, 2> sine_cosine{};
    x87::Matrix4 placed, view;
};
SkyMatrices sky_matrices(std::uint8_t sky_turn, std::int32_t sky_height, std::int32_t sky_scale,
                         const x87::Matrix4& rotation, engine_tables::Payload tables);

// Where the sun stands on the screen, for the lens flare.
struct SunSpot {
    std::array<std::int32_t, 2> screen{};
    std::array<float, 2> screen_f{};
    std::int32_t brightness = 0;
    bool on_screen = false;
};
// The light a view hands its car sharing, which the lens flare is drawn from: the sun's brightness
// while the sun stands on the screen (0, no light, otherwise) at the sun's screen point.
struct ViewLight {
    std::uint32_t strength = 0;
    std::array<float, 2> place{};
};
ViewLight view_light(const SunSpot& sun);

struct SunSky {
    std::int32_t fog_near = 0, fog_far = 0;
    std::uint8_t sky_turn = 0, sun_turn = 0, sun_height = 0;
    bool flat_depth = false;
    std::int32_t block_distance = 0;
    float lens = 0;
    std::array<float, 2> centre{};
    std::uint32_t width = 0, height = 0;
};
// The sun's spot; the spot is left as it was when fog_near + fog_far is 0 or the sun lies nearer
// than T[49] (behind the camera).
void place_sun(const SunSky& sky, const x87::Matrix4& sky_view, const SceneFloats& t, SunSpot& spot);

}  // namespace zelk::race::frame_draw
