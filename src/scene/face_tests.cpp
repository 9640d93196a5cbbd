/*
 * Decides whether an object's face turns away from the view, makes its depth sort key and looks up
 * the wake counts of cars. face_faces_away reads a face's point numbers from the shared table and
 * hands them to faces_away, which works on the rotated points. The polygon work carries the vertex
 * count from that test to face_sort_key, which picks its factor by it, so the test has to run
 * first for the same face.
 */
#include "scene/face_tests.hpp"

#include <cstring>

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::scene {
namespace {

using x87::Value;

// Object points occupy records 4,096 to 8,191. The mask keeps the number inside them: 5 gives
// record 4,101, and 4,097 lands on the same record as 1.
std::size_t object_record(std::uint32_t k) {
    return record_at(4096 + (k & 0xFFF));
}

std::array<float, 3> rotated(const PointTable& points, std::uint32_t k) {
    const std::size_t at = object_record(k);
    return {points.f32(at + layout::rotated_x), points.f32(at + layout::rotated_y), points.f32(at + layout::depth)};
}

}  // namespace

Result<bool> faces_away(PolygonWork& work, const PointTable& points, std::uint8_t points_flag, std::span<const std::uint32_t> numbers,
                        FaceTriangle& last) {
    if (points_flag == 0) return Error::bad_input("no face or no records");
    // Stored before the early return, so that a face of fewer than 3 points also leaves its count
    // in the work.
    work.vertex_count = static_cast<std::int32_t>(numbers.size());
    if (numbers.size() < 3) return true;
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. The walk stops at the first one seen,
    // so a bad number further on goes unnoticed.
    for (std::size_t i = 2; i < numbers.size(); ++i) {
        const std::uint32_t a = numbers[0], b = numbers[i - 1], c = numbers[i];
        // A number with its top bit set is refused before the table is looked at, so this error
        // wins over missing records.
        if (static_cast<std::int32_t>(a) < 0 || static_cast<std::int32_t>(b) < 0 || static_cast<std::int32_t>(c) < 0)
            return Error{ErrorKind::Recoverable, std::string(illegal_point), illegal_point_code};
        if (!memory::point_table_ready(points)) return Error::bad_input(std::string(no_point_records));
        const auto p0 = rotated(points, a), p1 = rotated(points, b), p2 = rotated(points, c);
        std::array<float, 3> e1{}, e2{};
        for (int k = 0; k < 3; ++k) {
            e1[k] = (Value(p1[k]) - Value(p0[k])).f32();
            e2[k] = (Value(p2[k]) - Value(p0[k])).f32();
        }
        // Each product is exact in f64; the difference is rounded once.
        const auto cross = [](float a1, float b1, float a2, float b2) {
            return (Value(double(a1) * double(b1)) - Value(double(a2) * double(b2))).f32();
        };
        // The normal is e1 x e2: edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
        const std::array<float, 3> n{cross(e1[1], e2[2], e1[2], e2[1]), cross(e2[0], e1[2], e2[2], e1[0]),
                                     cross(e1[0], e2[1], e2[0], e1[1])};
        // Summed z, y, x; another order could round differently and flip the sign of a face seen
        // nearly edge-on.
        const Value s = (Value(p0[2]) * Value(n[2]) + Value(p0[1]) * Value(n[1])) + Value(p0[0]) * Value(n[0]);
        // Kept before the verdict, so the caller gets the triangle that was seen, or the final one
        // when the whole face turns away.
        last.points = {p0, p1, p2};
        last.edges = {e1[0], e2[0], e1[1], e2[1], e1[2], e2[2]};
        last.normal = n;
        // Bit 0x100 is the x87 C0 flag, which an unordered comparison also sets; that is how a NaN
        // comes to turn away.
        if ((x87::compare_status(s.f64(), 0.0) & 0x100) == 0) return false;
    }
    return true;
}

Result<bool> face_faces_away(PolygonWork& work, const PointTable& points, std::uint8_t points_flag,
                             const SharedTable& faces, std::uint32_t address, std::uint32_t count,
                             std::vector<std::uint32_t>& numbers, FaceTriangle& last) {
    if (points_flag == 0) return Error::bad_input("no face or no records");
    numbers.clear();
    work.vertex_count = static_cast<std::int32_t>(count);
    if (count < 3) return true;
    // If this read fails, the list stays empty but the vertex count is already set.
    numbers = ZELK_TRY(face_point_numbers(faces, address, count));
    return faces_away(work, points, points_flag, numbers, last);
}

Result<std::vector<std::uint32_t>> face_point_numbers(const SharedTable& faces, std::uint32_t address, std::uint32_t count) {
    // The sum is made in 64 bits so that it cannot wrap past the limit it is tested against.
    if (count > 0x0FFFFFFFu || std::uint64_t{address} + 16u * std::uint64_t{count} > 0xFFFFFFFFu)
        return Error::bad_input(std::string(face_too_many_vertices));
    // The whole face first, so that a face reaching past the table reads nothing of it.
    std::vector<std::uint8_t> bytes(16u + 16u * std::size_t{count});
    ZELK_TRY(shared_table::object_faces_copy(faces, address, bytes));
    std::vector<std::uint32_t> numbers(count);
    // Vertex 2, for example, has its number at byte 48.
    for (std::uint32_t k = 0; k < count; ++k) std::memcpy(&numbers[k], bytes.data() + 16 + 16 * std::size_t{k}, 4);
    return numbers;
}

std::optional<std::int32_t> car_wake_count(const CarWakeCounts& counts, std::uint32_t car, std::uint32_t index) {
    // A bad car number is a caller's mistake and panics, while an index outside 1 to 6 is an
    // ordinary "none".
    if (car >= counts.size()) panic("scene::car_wake_count: a car past the eight");
    if (index < 1 || index > counts[car].size()) return std::nullopt;
    return counts[car][index - 1];
}

Result<std::int32_t> face_wake_count(std::uint32_t place, std::span<const std::uint32_t, 8> car_pointers,
                                     const CarWakeCounts& counts, std::uint32_t index) {
    if (place > 7) return Error::bad_input(std::string(no_wake_block));
    // The counts are indexed by the car the pointer names, not by its place.
    const std::optional<std::uint32_t> car = race::blocks_store::handle_car(car_pointers[place]);
    if (!car) return Error::bad_input(std::string(no_wake_block));
    const std::optional<std::int32_t> count = car_wake_count(counts, *car, index);
    if (!count) return Error::bad_input(std::string(wake_past_six));
    return *count;
}

Result<std::int32_t> face_sort_key(PolygonWork& work, const PointTable& points, std::uint8_t points_flag,
                                   const std::array<float, 256>& count_factors, std::span<const std::uint32_t> numbers,
                                   std::uint32_t count) {
    if (work.vertex_count < 0 || work.vertex_count > 255 || count > 4096 || points_flag == 0)
        return Error::bad_input(std::string(key_refused));
    if (numbers.size() < count) panic("face_sort_key: a point list shorter than its count");
    if (!memory::point_table_ready(points)) return Error::bad_input(std::string(no_point_records));
    float sum = 0.0f;
    // Rounded to f32 after each addition, so the order of the points can affect the key.
    for (std::uint32_t i = 0; i < count; ++i)
        sum = (Value(sum) + Value(points.f32(object_record(numbers[i]) + layout::depth))).f32();
    // Depths 10, 20 and 30 with a factor of 0.25 give 15.
    const std::int32_t key = (Value(sum) * Value(count_factors[static_cast<std::size_t>(work.vertex_count)])).i32();
    work.sort_key = key;
    return key;
}

}  // namespace zelk::scene
