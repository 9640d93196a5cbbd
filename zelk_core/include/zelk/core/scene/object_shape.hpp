// The object files of the game's 3D objects and their reader: a file holds its points, faces
// (a head and 16-byte vertices) and normals; the reader takes the faces a group mask selects,
// marks the points and normals they use, renumbers what is kept, optionally turns the points a
// quarter turn and centres them, and gives the shape for the objects' tables. Every count and
// offset is checked against the file's room, so no file reads outside its buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::scene {

inline constexpr std::size_t object_room = 0x40000;
inline constexpr std::uint32_t most_marks = 4096;
inline constexpr std::size_t object_header_size = 44;
inline constexpr std::int32_t bounds_start = 6553600;

inline constexpr std::string_view too_many_to_mark = "more points, faces or normals than can be marked";
inline constexpr std::string_view past_room = "the object's file runs past its room";
inline constexpr std::string_view face_without_vertices = "a face taken that has no vertices";
inline constexpr std::string_view number_too_large = "a point's or normal's number of 0x1000 or more";

struct ShapeSelect {
    std::uint32_t group_mask = 0xFFFFFFFFu;
    std::int32_t y_offset = 0;
    bool keep_all_points = false;
    bool turn = false;
};

struct Point3 {
    std::int32_t x = 0, y = 0, z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

struct ShapeVertex {
    std::uint32_t point = 0, second = 0, third = 0, normal = 0;
    friend bool operator==(const ShapeVertex&, const ShapeVertex&) = default;
};

struct ShapeFace {
    std::vector<ShapeVertex> vertices;
    std::uint32_t texture_word = 0, face_word = 0, normal = 0;
    friend bool operator==(const ShapeFace&, const ShapeFace&) = default;
};

struct ObjectShape {
    std::vector<std::uint8_t> face_taken = std::vector<std::uint8_t>(most_marks, 0);
    std::vector<std::int32_t> point_numbers = std::vector<std::int32_t>(most_marks, -1);
    std::vector<std::int32_t> normal_numbers = std::vector<std::int32_t>(most_marks, -1);
    std::vector<Point3> points;
    std::vector<Point3> normals;
    std::vector<ShapeFace> faces;
    std::optional<std::int32_t> last_length;
    std::uint32_t file_points = 0, file_faces = 0, file_normals = 0;
    std::uint32_t normals_to_make = 0;
    std::uint32_t lowest_texture = 0xFFFFFFFFu, highest_texture = 0;
    std::int32_t greatest_length = 0;
    bool has_normals = false;
};

// Centre, half size, lowest and highest of a set of points.
struct ShapeBounds {
    Point3 centre, half, lowest, highest;
};
// The bounds of the points (each axis compared by the sign of the 32-bit difference, from
// 6,553,600 and -6,553,600); none for no points.
std::optional<ShapeBounds> bounds_of(std::span<const Point3> points);

struct ShapeAnswer {
    enum class Kind { NoPoints, NoFaces, Shape } kind = Kind::NoPoints;
    std::uint32_t point_count = 0;  // the file's, for NoFaces
    ObjectShape shape;
    std::optional<ShapeBounds> bounds;  // when centred
    bool centre_asked = false;
};

// Reads the file's bytes (at most object_room of them count); a refusal is BadInput with its text.
Result<ShapeAnswer> read_object_shape(std::span<const std::uint8_t> file, const ShapeSelect& select, bool centre);

}  // namespace zelk::scene
