// Drawing the course's own faces into a view: which faces are cut before any work (kind byte,
// view cone, view rectangle, the side facing the camera), the corners' colours and the view's
// tint, each layer's texture (animated by the snapshot clock) and coordinates, the polygon type
// from the second layer's surface kind, and the corners handed to the polygon path; a triangle
// with lamp light on a corner is cut into four at its edge midpoints.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "scene/drawing/polygon_path.hpp"
#include "scene/view_cuts.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/course_points.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::course_faces {

inline constexpr std::string_view no_points = "no point records or no points";
inline constexpr std::string_view kind_past_four = "a texture's surface kind past the four kinds";
inline constexpr std::string_view no_race_cars = "no race cars or more than eight";
inline constexpr std::string_view null_car_block = "a null car block";
inline constexpr std::string_view too_many_lamps = "more than 16 lamps";
inline constexpr std::string_view snapshot_outside = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view no_scratch_points = "no scratch points for a face's private corners";
inline constexpr std::uint32_t no_corner = 0xFFFFFFFFu;
inline constexpr std::uint32_t split_point = 8193;  // the work's quad points hold the midpoints

// The texture orientations: row o gives, for face corners 0..3, the stored corner they take.
inline constexpr std::array<std::array<std::uint8_t, 4>, 8> orientations{{
    {0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}, {2, 0, 3, 1}, {3, 1, 2, 0}, {0, 2, 1, 3}, {1, 3, 0, 2}}};
// The polygon type of a second layer's surface kind 0..3.
inline constexpr std::array<std::uint32_t, 4> surface_types{3, 5, 4, 0};
inline constexpr std::uint32_t base_only_type = 2;

// The face being drawn.
struct FaceWork {
    std::uint32_t face = 0;
    std::array<std::uint32_t, 4> corners{};  // c3 = no_corner for a triangle
    std::array<std::array<std::int32_t, 8>, 2> uv{};  // by layer: u0, v0 .. u3, v3
    std::array<std::uint32_t, 4> colours{}, lamps{};
    std::array<std::uint8_t, 4> alphas{};
    std::array<std::uint8_t, 2> behind{};  // the camera is behind triangle 0 / triangle 1
    std::array<std::uint8_t, 2> textures{}, orientation{}, two_sided{};
    std::array<std::int8_t, 2> mapping{};
    std::uint32_t type = 0;
};

// The 8,300-byte scene block's tables that the faces read.
struct SceneBlockTables {
    std::array<std::uint32_t, 256> tints{};
    std::array<std::uint8_t, 256> animations{};
    std::array<std::array<std::uint8_t, 8>, 256> frames{};
};

// The lamps as the faces see them: whether any is on, the car set they need and the colour the
// lamps and headlights put on a place of the course.
struct FaceLamps {
    bool on = false;
    std::uint32_t count = 0;
    std::uint32_t race_cars = 1;
    std::array<std::uint32_t, 8> handles{};
    std::function<Result<std::uint32_t>(const std::array<std::int32_t, 3>& place)> light_place;
};

// Everything a course face reads and where it draws.
struct FaceContext {
    const CourseTables& course;
    const session::MaterialPlace& material;  // the texture infos
    const SceneBlockTables& block;
    std::span<const float> animation_rates;
    const course::SceneColourTables& colours;
    scene::PolygonPath& path;
    const scene::ViewCuts& cuts;
    FaceLamps lamps{};
    bool course_drawing = true;
    bool side_test = true;
    std::uint32_t width = 0, height = 0;  // the view's
    std::array<float, 3> camera{};
    std::uint32_t tint = 0xFFFFFF;
    std::optional<float> clock{};  // the first car's snapshot clock; none: no drawable snapshot
    float animation_factor1 = 1, animation_factor2 = 1;
    float split_factor = 0.5f;
    float near_depth = 4096.0f;
    std::int32_t* drawing_mode = nullptr;  // the view's light work
    // Faces with private corners (vertex flag bit 1) draw from copies of their points written
    // as the view's scratch points base, base + 1, .. (modulo 4,096) through `write_point`.
    std::uint32_t scratch_base = 0;
    std::function<Status(std::uint32_t point, const std::array<std::int32_t, 3>& place)> write_point{};
    // A face whose base layer byte is 255: the described objects' drawing, handed the face's reader.
    std::function<Status(std::uint32_t face)> draw_described{};
};

// Draws course face n (nothing for kinds 16..254, faces cut by the view or facing away).
Status draw_course_face(FaceContext& context, std::uint32_t face);

// Gives the face's corners private scene points: copies of its own points as the scratch points
// from the scratch base on, their records marked stale so that they are projected again.
Status take_private_corners(FaceContext& context, FaceWork& work);

// The first `length` (at most 60) bytes of the face record.
Result<std::vector<std::uint8_t>> read_face_bytes(const CourseTables& course, std::uint32_t face, std::size_t length);

// The face turned over: c0 with c1 and, for a quad, c2 with c3 swapped, the base orientation
// mirrored (0..3 -> 1, 0, 3, 2; 4..7 -> 6, 7, 4, 5); the second layer's stays.
void turn_face_over(FaceWork& work);

// The polygon type of the second texture's surface kind.
Result<std::uint32_t> surface_type(std::uint8_t kind);

// Whether the camera lies behind the plane of the triangle at corner p with normal n.
bool camera_behind_triangle(const std::array<std::int32_t, 3>& p, const std::array<float, 3>& camera,
                            const std::array<float, 3>& normal);

// A layer's texture after animation: frame (clock x rate x f1 x f2 in the mode) & 7 of its
// animation, or the texture itself.
std::uint8_t animated_texture(const FaceContext& context, std::uint8_t texture);

// A layer's eight texture coordinates, texture and mapping byte from its texture info.
Status texture_coordinates(FaceContext& context, FaceWork& work, std::uint32_t layer);

}  // namespace zelk::course_faces

namespace zelk::face_runs {

// ZELK_FACE_RUNS, read once: an unsigned decimal with an optional leading "+"; anything else
// leaves it unset.
std::optional<std::uint64_t> face_runs_switch();
std::optional<std::uint64_t> face_runs_of(const char* value);

// Draws the faces of list entries first .. end - 1 (each masked with 0x7FFFFFFF), setting the
// view's drawing mode back to 0 after each; the first error ends the run.
Status draw_face_run(course_faces::FaceContext& context, std::span<const std::uint32_t> list, std::size_t first,
                     std::size_t end);

}  // namespace zelk::face_runs
