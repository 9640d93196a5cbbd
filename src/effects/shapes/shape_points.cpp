/*
 * Gathers the points of two lists, A and B, pairs them and turns them. Entry 0 of the shape block
 * is the working entry: add_face_points fills its addresses and source faces, find_farthest_pairs
 * stores a pair for each list, and place_shape_points later overwrites its points with the turned
 * points of entry 1. add_face_points stores no coordinates, so the working points must be filled
 * in before the pair search. Oversized counts and angles out of reach come back as bad-input
 * errors, while a bad list number given to farthest_pair_of panics.
 */
#include "effects/shapes/shape_points.hpp"

#include <cmath>
#include <cstring>

#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include <algorithm>
#include <optional>

namespace zelk::effects::shape_points {
namespace {

using marks::ShapeBlock;
using marks::ShapeEntry;
using marks::point_bytes;
using x87::Value;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// References into the A or B half of one entry, so the list code is written once. Assigning
// through a view changes the entry, and the view must not outlive it.
struct ListView {
    std::uint32_t& count;
    std::array<std::uint32_t, marks::shape_points>& addresses;
    std::array<std::uint32_t, marks::shape_points>& sources;
    marks::PointList& points;
    std::array<std::uint32_t, 2>& pair;
};
ListView list_of(ShapeEntry& e, int list) {
    if (list == 0) return {e.count_a, e.addresses_a, e.sources_a, e.points_a, e.pair_a};
    return {e.count_b, e.addresses_b, e.sources_b, e.points_b, e.pair_b};
}

Status rotation(x87::Matrix3& out, std::uint8_t axis, float angle) {
    return x87::axis_rotation_matrix(axis, out.m.data(), x87::f64_to_f80(angle));
}

}  // namespace

bool angle_out_of_reach(float angle) {
    // The limit itself is out of reach: 2^63 answers true, while the next float below it, 2^63 -
    // 2^39, answers false. Infinity and NaN answer false as well.
    return std::isfinite(angle) && std::fabs(static_cast<double>(angle)) >= 9223372036854775808.0;
}

Status check_shape_object(const ShapeBlock& shapes, std::uint32_t object, const ObjectFaces& objects) {
    if (shapes.set_count > marks::shape_entries) return refused(too_many_sets);
    // A full set table is accepted before the object, its faces or the angles are looked at, so ok
    // here says nothing about the object number.
    if (shapes.set_count == marks::shape_entries) return ok();
    // The spans can be shorter than 256 entries, so both sizes are tested before either is
    // indexed.
    if (object > 255 || object >= objects.first_face.size() || object >= objects.face_count.size())
        return refused(object_past);
    const auto first = static_cast<std::int32_t>(objects.first_face[object]);
    const auto count = static_cast<std::int32_t>(objects.face_count[object]);
    const std::uint32_t end = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(count);
    // With count not negative, a sum below first means the 32-bit addition wrapped. A first face
    // of 0xBFF0 with 0x10 faces ends at 0xC000 and passes; 0x11 faces end at 0xC001 and are
    // refused.
    if (count < 0 || end < static_cast<std::uint32_t>(first) || end >= 0xC001) return refused(faces_past);
    if (angle_out_of_reach(shapes.r0) || angle_out_of_reach(shapes.r1)) return refused(angle_refused);
    return ok();
}

// Works on copies of the address and source arrays and stores them, with the count, only after
// every vertex has been read, so a failed call leaves the entry as it was.
Status add_face_points(ShapeBlock& shapes, int list, const SharedTable& faces, std::uint32_t face) {
    ShapeEntry& entry = shapes.entries[0];
    ListView view = list_of(entry, list);
    if (view.count > marks::shape_points) return refused(points_list_past);
    std::uint32_t count = view.count;
    auto addresses = view.addresses;
    auto sources = view.sources;
    std::optional<Error> first_error;
    const Result<std::uint32_t> vertices = shared_table::object_face_word(faces, face);
    if (!vertices) return vertices.error();
    for (std::uint32_t j = 0; j < vertices.value(); ++j) {
        // Word 0 of a face is its vertex count, and the point addresses stand 16 bytes apart from
        // offset 16, so vertex 2 is read at face + 48.
        const Result<std::uint32_t> point = shared_table::object_face_word(faces, face + 16 + 16 * j);
        if (!point) {
            if (!first_error) first_error = point.error();
            continue;
        }
        // Once the list is full, further points are dropped without an error. The test comes after
        // the read, so a failed read is still reported for a full list.
        if (count >= marks::shape_points) continue;
        bool listed = false;
        for (std::uint32_t i = 0; i < count && !listed; ++i) listed = addresses[i] == point.value();
        if (listed) continue;
        addresses[count] = point.value();
        // A point shared by two faces keeps the first face as its source, so the pair search does
        // not match it with points the second face brought.
        sources[count] = face;
        ++count;
    }
    if (first_error) return *first_error;
    view.count = count;
    view.addresses = addresses;
    view.sources = sources;
    return ok();
}

Status find_farthest_pairs(ShapeBlock& shapes) {
    ShapeEntry& entry = shapes.entries[0];
    if (entry.count_a > marks::shape_points || entry.count_b > marks::shape_points) return refused(points_list_past);
    for (int list = 0; list < 2; ++list) {
        ListView view = list_of(entry, list);
        std::int32_t best = 0;
        bool found = false;
        std::array<std::uint32_t, 2> pair{};
        for (std::int32_t i = static_cast<std::int32_t>(view.count) - 1; i >= 0; --i)
            for (std::int32_t j = static_cast<std::int32_t>(view.count) - 1; j >= 0; --j) {
                if (j == i || view.sources[j] != view.sources[i]) continue;
                const std::int32_t* p = &view.points[3 * static_cast<std::size_t>(i)];
                const std::int32_t* q = &view.points[3 * static_cast<std::size_t>(j)];
                const std::int32_t length = x87::int_triple_length(static_cast<std::int32_t>(q[0] - p[0]),
                                                                   static_cast<std::int32_t>(q[1] - p[1]),
                                                                   static_cast<std::int32_t>(q[2] - p[2]));
                // Equal lengths replace the pair, so the last one visited wins. With points 0 and
                // 1 of one face, i = 1 stores {0, 1}, then i = 0 ties and leaves {1, 0}. Starting
                // from 0 also lets two coincident points form a pair.
                if (best <= length) {
                    pair = {static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(i)};
                    best = length;
                    found = true;
                }
            }
        // A list in which no two points share a source face keeps the pair it had before.
        if (found) view.pair = pair;
    }
    return ok();
}

std::array<std::uint32_t, 2> farthest_pair_of(const ShapeBlock& shapes, int list) {
    if (list < 0 || list > 1) panic("effects::shape_points::farthest_pair_of: a list past the two");
    const ShapeEntry& entry = shapes.entries[0];
    return list == 0 ? entry.pair_a : entry.pair_b;
}

Status check_shape_angles(const ShapeBlock& shapes, float turn_angle, float angle_1, float angle_2) {
    const ShapeEntry& set = shapes.entries[1];
    if (set.count_a >= 65 || set.count_b >= 65) return refused(shape_list_past);
    if (angle_out_of_reach(turn_angle) || angle_out_of_reach(angle_1) || angle_out_of_reach(angle_2))
        return refused(angle_refused);
    return ok();
}

Status place_shape_points(SharedTable& points, ShapeBlock& shapes, float turn_angle, float angle_1, float angle_2) {
    // Runs before anything is written, so a refused count or angle leaves the matrices and both
    // entries untouched.
    ZELK_TRY(check_shape_angles(shapes, turn_angle, angle_1, angle_2));
    ZELK_TRY(rotation(shapes.build_matrix, 0, turn_angle));
    ZELK_TRY(rotation(shapes.matrix_a, 2, angle_1));
    ZELK_TRY(rotation(shapes.matrix_b, 2, angle_2));
    ShapeEntry& set = shapes.entries[1];
    ShapeEntry& work = shapes.entries[0];
    x87::matrix3_product(set.turn_a, shapes.build_matrix, shapes.matrix_a);
    x87::matrix3_product(set.turn_b, shapes.build_matrix, shapes.matrix_b);
    // Entry 1 keeps its unturned points and the result goes to the working entry, so repeated
    // calls start from the same points and rounding does not build up.
    ZELK_TRY(matrix3::transform_run(point_bytes(set.points_a), point_bytes(work.points_a),
                                    static_cast<std::int32_t>(set.count_a), set.turn_a));
    ZELK_TRY(matrix3::transform_run(point_bytes(set.points_b), point_bytes(work.points_b),
                                    static_cast<std::int32_t>(set.count_b), set.turn_b));
    for (int list = 0; list < 2; ++list) {
        const std::uint32_t count = list == 0 ? set.count_a : set.count_b;
        const auto& addresses = list == 0 ? set.addresses_a : set.addresses_b;
        const marks::PointList& turned = list == 0 ? work.points_a : work.points_b;
        const marks::Point3& pivot = list == 0 ? set.pivot_a : set.pivot_b;
        // Going down from the last point and taking list B after A settles repeated addresses: the
        // lowest index wins within a list, and B wins over A.
        for (std::int32_t i = static_cast<std::int32_t>(std::min<std::uint32_t>(count, marks::shape_points)) - 1; i >= 0; --i) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint32_t address = addresses[static_cast<std::size_t>(i)] + 4 * k;
                const std::int32_t value =
                    (Value(turned[3 * static_cast<std::size_t>(i) + k]) + Value(pivot[k])).i32();
                std::uint8_t bytes[4];
                std::memcpy(bytes, &value, 4);
                // Addresses count from 1: address 1 puts x in bytes 0 to 3 and y in bytes 4 to 7.
                // Zero would wrap in the subtraction below. Coordinates written before a refusal
                // stay written.
                if (address == 0) return refused(write_outside_points);
                const bool written = ZELK_TRY(shared_table::write_bytes(points, address - 1, bytes));
                if (!written) return refused(write_outside_points);
            }
        }
    }
    return ok();
}

}  // namespace zelk::effects::shape_points
