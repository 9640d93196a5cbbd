// Placing an object before its faces are drawn: the rotation its kind asks for, its scale and
// position, joined to the view; with it the light vector of the object, the cells of a described
// object, its light levels and the small cell and face-number checks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/race/axis_rotation.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::scene {

inline constexpr std::string_view object_kind_what = "an object's kind";
inline constexpr std::string_view object_past_kinds = "an object number past the kinds' table";
inline constexpr std::string_view face_number_what = "a face number";
inline constexpr std::string_view face_past_faces = "a face number past g_faces";
inline constexpr std::string_view described_past_cells = "a described object past its cells";
inline constexpr std::uint32_t kind_count = 256;
inline constexpr std::size_t described_cell_bytes = 60;
inline constexpr std::uint32_t placement_byte = 32;  // of a kind record
inline constexpr std::int32_t special_drawing = 4;   // the drawing mode that places no object

using x87::Matrix4;

// The view's matrices of an object's drawing. All are rows 0-2 rotation, row 3 translation.
struct ViewWork {
    session::BorrowFlag borrow = 0;
    Matrix4 x, y;                     // the scratch rotations about x and about y
    std::array<float, 2> x_pair{}, y_pair{};  // their sine and cosine
    Matrix4 t1, t2;                   // products
    Matrix4 object;                   // O
    Matrix4 object_view;              // F = O' . V
    Matrix4 kept_object_view;         // F as the scene drawing last kept it
    Matrix4 placement;                // R: rotation words, the position, one more word
    Matrix4 offset;                   // W, the same form
    Matrix4 view;                     // V
    Matrix4 second;                   // M, the reflection matrix
    std::array<float, 4> vector{};
};
// Identity in every matrix (the view step's reset of a free work).
void reset_view_work(ViewWork& work);

struct ObjectWork {
    session::BorrowFlag borrow = 0;
    std::array<std::int32_t, 3> position{};
    std::int32_t scale = 16;  // sixteenths
    std::int32_t light_strength = 0;
    std::int32_t heading = 0, tilt = 0, tilt_axis = 0;            // A1, A2, A3
    std::int32_t second_axis = 0, second_tilt = 0, extra_turn = 0;  // B1, B2, B3
};

struct LightWork {
    session::BorrowFlag borrow = 0;
    std::int32_t drawing_mode = 0;  // 2 a described object, 4 the view step's special drawing
    std::int32_t minimum = 0, maximum = 0, base = 0;
    std::uint8_t angle_x = 0, angle_y = 0;  // 256 to a turn
    std::array<float, 3> light_vector{};
};

// What the placement reads besides the works: the sine table, the kinds of the object numbers,
// the kind records (in the material block) and the object's number and kind-5 angles.
struct PlacementScene {
    engine_tables::Payload tables;
    const std::array<std::int32_t, kind_count>& kinds;
    const session::MaterialPlace& material;
    std::uint32_t object_number = 0;
    std::array<std::int32_t, 2> kind5_angles{};
    race::AngleUnit angle_unit = race::angle_unit(race::CameraConstants{});  // the camera constants' unit
};

struct PlacementWorks {
    ViewWork& view;
    ObjectWork& object;
    LightWork& light;
};

// The sine and cosine of a 16-bit angle: table steps ((a as u32) >> 4) & 0xFFF and + 1,024.
std::array<float, 2> angle_sine_pair(engine_tables::Payload tables, std::int32_t angle);

// X about x by light byte b and Y about y by light byte c (table step ((-b) & 0xFF) x 16), T2 =
// X . Y, T1 = T2 . V, and the light vector (0, 0, 1) by T1.
void set_light_vector(engine_tables::Payload tables, ViewWork& view, LightWork& light);

// Places the scene's object into the view work (O, R, F); the matrices made before an error stay.
Status place_object(const PlacementScene& scene, PlacementWorks works);

// out = a with a's position plus b's (each sum stored to f32).
void offset_matrix(const Matrix4& a, const Matrix4& b, Matrix4& out);

// A described object's description: where its cells come from.
struct Description {
    std::uint8_t source = 0;         // 0 the grid row, 1 the word list, 2 a matrix of the view work
    std::uint8_t matrix_number = 0;  // 0 T2, 1 T1, 2 the kept F
    std::uint32_t grid_row = 0;
    std::span<const std::uint32_t> words;
};
using DescribedCells = std::array<std::uint8_t, described_cell_bytes>;
// The first n (at most 60) bytes of the cells, the rest zero.
Result<DescribedCells> described_object_cells(const Description& description, std::size_t n,
                                              const session::MaterialPlace& material, ViewWork& view);

void set_object_levels(PlacementWorks works, std::int32_t minimum, std::int32_t maximum, std::int32_t base,
                       std::int32_t light_strength);

// Whether a listed cell is not 0; the list is consumed up to and including the cell found.
bool any_cell_set(std::span<const std::uint32_t>& list, const DescribedCells& cells);

[[noreturn]] void refuse_face_number();

}  // namespace zelk::scene
