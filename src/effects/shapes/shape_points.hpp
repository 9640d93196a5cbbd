// The shape sets' point lists: the checks of a listed object, the distinct points of a face, the
// farthest pair of each list, and the placing of shape set 1 turned by its swing angles into the
// objects' points table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/shape_block.hpp"

namespace zelk {
class SharedTable;
}

namespace zelk::effects::shape_points {

inline constexpr std::string_view too_many_sets = "more than 0x22 shape sets";
inline constexpr std::string_view object_past = "an object past 0xFF";
inline constexpr std::string_view faces_past = "an object's faces past g_faces";
inline constexpr std::string_view angle_refused = "an angle fsincos cannot take";
inline constexpr std::string_view points_list_past = "a points list of more than 0x40";
inline constexpr std::string_view shape_list_past = "a shape list of more than 0x40";
inline constexpr std::string_view write_outside_points = "a write outside the objects' points";

// The objects' first faces and face counts, by object number (256 of each).
struct ObjectFaces {
    std::span<const std::uint32_t> first_face;
    std::span<const std::uint32_t> face_count;
};
// The objects' first points and point counts, by object number.
struct ObjectPoints {
    std::span<const std::uint32_t> first_point;
    std::span<const std::uint32_t> point_count;
};

// True for a finite angle of magnitude 2^63 or more, which the rotation refuses.
bool angle_out_of_reach(float angle);

// The set count's limits, the object number, its face range and the build's rest angles.
Status check_shape_object(const marks::ShapeBlock& shapes, std::uint32_t object, const ObjectFaces& objects);
// The face's points not yet in list (0 for A, 1 for B) appended with the face as their source.
Status add_face_points(marks::ShapeBlock& shapes, int list, const SharedTable& faces, std::uint32_t face);
// Both farthest pairs of the working entry, among points of one source face.
Status find_farthest_pairs(marks::ShapeBlock& shapes);
// The working entry's pair of list 0 or 1; another list is a fatal bounds error.
std::array<std::uint32_t, 2> farthest_pair_of(const marks::ShapeBlock& shapes, int list);

// Shape set 1's point counts and the three angles against the rotation's reach.
Status check_shape_angles(const marks::ShapeBlock& shapes, float turn_angle, float angle_1, float angle_2);
// Shape set 1 turned by the turn angle (axis 0) and the two swing angles (axis 2) into the
// working entry, then written over its points in the objects' points table.
Status place_shape_points(SharedTable& points, marks::ShapeBlock& shapes, float turn_angle, float angle_1,
                          float angle_2);

}  // namespace zelk::effects::shape_points
