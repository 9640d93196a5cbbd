/*
 * Reads an object file into a shape that holds the faces of the selected groups and the points and
 * normals kept for them. read_object_shape goes over the faces twice: first to check them and mark
 * the numbers they use, then, once renumber has closed the gaps, to copy them with the new
 * numbers. On request the points are moved so that the centre found by bounds_of becomes the
 * origin. Coordinate differences wrap at 32 bits throughout.
 */
#include "zelk/core/scene/object_shape.hpp"

#include <algorithm>
#include <cstring>

#include "zelk/base/math/vector.hpp"

namespace zelk::scene {
namespace {

// Subtracts as unsigned, since signed overflow is undefined: 2147483647 minus -1 gives
// -2147483648.
std::int32_t wrap_diff(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The file's bytes within the room, zero past the end of a shorter file.
class ObjectFile {
  public:
    explicit ObjectFile(std::span<const std::uint8_t> file) : file_(file.first(std::min(file.size(), object_room))) {}
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t value = 0;
        // A word cut by the end of the file keeps the bytes that are there and zeros for the rest:
        // at 4 in a file of 6 bytes, two are read.
        if (at < file_.size()) std::memcpy(&value, file_.data() + at, std::min<std::size_t>(4, file_.size() - at));
        return value;
    }
    Point3 point(std::size_t at) const {
        return {static_cast<std::int32_t>(u32(at)), static_cast<std::int32_t>(u32(at + 4)),
                static_cast<std::int32_t>(u32(at + 8))};
    }

  private:
    std::span<const std::uint8_t> file_;
};

// 0 stands for used until renumber runs, so unused entries must hold something else beforehand.
Status mark(std::vector<std::int32_t>& marks, std::uint32_t number) {
    if (number >= most_marks) return Error::bad_input(std::string(number_too_large));
    marks[number] = 0;
    return ok();
}

// With 1, 4 and 5 marked out of six, the entries become -1, 0, -1, -1, 1, 2.
void renumber(std::vector<std::int32_t>& marks) {
    std::int32_t next = 0;
    for (std::int32_t& entry : marks) entry = entry == 0 ? next++ : -1;
}

}  // namespace

std::optional<ShapeBounds> bounds_of(std::span<const Point3> points) {
    if (points.empty()) return std::nullopt;
    ShapeBounds b;
    b.lowest = {bounds_start, bounds_start, bounds_start};
    b.highest = {-bounds_start, -bounds_start, -bounds_start};
    auto widen = [](std::int32_t v, std::int32_t& low, std::int32_t& high) {
        // The sign of the wrapped difference decides, not a plain comparison. They differ for
        // values 2^31 or more apart: 2000000000 counts as below -2000000000, because the
        // difference wraps to -294967296.
        if (wrap_diff(v, low) < 0) low = v;
        if (wrap_diff(v, high) > 0) high = v;
    };
    for (const Point3& p : points) {
        widen(p.x, b.lowest.x, b.highest.x);
        widen(p.y, b.lowest.y, b.highest.y);
        widen(p.z, b.lowest.z, b.highest.z);
    }
    auto centre = [](std::int32_t low, std::int32_t high, std::int32_t& half) {
        // Rounds down and also hands the half back: low -3 and high 4 give half 3 and centre 0.
        half = wrap_diff(high, low) >> 1;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(half));
    };
    b.centre = {centre(b.lowest.x, b.highest.x, b.half.x), centre(b.lowest.y, b.highest.y, b.half.y),
                centre(b.lowest.z, b.highest.z, b.half.z)};
    return b;
}

Result<ShapeAnswer> read_object_shape(std::span<const std::uint8_t> bytes, const ShapeSelect& select, bool centre) {
    const ObjectFile file(bytes);
    ShapeAnswer answer;
    answer.centre_asked = centre;
    const std::uint32_t points = file.u32(4), faces = file.u32(8), normals = file.u32(12);
    // No points is not an error: the answer goes back with its kind as it was made.
    if (points == 0) return answer;
    if (faces == 0) {
        answer.kind = ShapeAnswer::Kind::NoFaces;
        answer.point_count = points;
        return answer;
    }
    // These limits keep the loops below, which index the marks by point, face and normal, within
    // most_marks.
    if (points > most_marks || faces > most_marks || normals > most_marks)
        return Error::bad_input(std::string(too_many_to_mark));
    ObjectShape& shape = answer.shape;
    shape.file_points = points, shape.file_faces = faces, shape.file_normals = normals;
    shape.has_normals = normals != 0;

    // Mark what the taken faces use.
    std::vector<std::size_t> taken_at;
    std::size_t at = object_header_size + 12 * std::size_t{points};
    for (std::uint32_t f = 0; f < faces; ++f) {
        // A face is 16 bytes and 16 more a vertex, so a triangle takes 64. The count must lie in
        // the room before it is read, and the end is worked out in 64 bits so that a huge count
        // cannot wrap past the check.
        if (at > object_room - 4) return Error::bad_input(std::string(past_room));
        const std::uint64_t count = file.u32(at);
        const std::uint64_t end = at + 16 + 16 * count;
        if (end > object_room) return Error::bad_input(std::string(past_room));
        // The group is bits 24 to 28 of the texture word: 0x03000012 is group 3, taken when the
        // mask has bit 3, with texture 0x12. Faces of other groups are stepped over, but must
        // still fit in the room.
        const std::uint32_t group = (file.u32(at + 4) >> 24) & 0x1F;
        if ((select.group_mask >> group) & 1) {
            if (count == 0) return Error::bad_input(std::string(face_without_vertices));
            ZELK_TRY(mark(shape.normal_numbers, file.u32(at + 12)));
            for (std::uint64_t k = 0; k < count; ++k) {
                ZELK_TRY(mark(shape.normal_numbers, file.u32(at + 28 + 16 * k)));
                ZELK_TRY(mark(shape.point_numbers, file.u32(at + 16 + 16 * k)));
            }
            shape.face_taken[f] = 1;
            taken_at.push_back(at);
        }
        at = static_cast<std::size_t>(end);
    }
    const std::size_t normals_at = at;
    if (normals_at + 12 * std::size_t{normals} > object_room) return Error::bad_input(std::string(past_room));
    // Must come before renumber, which would otherwise give the unused points -1.
    if (select.keep_all_points) std::fill_n(shape.point_numbers.begin(), points, 0);
    renumber(shape.point_numbers);
    renumber(shape.normal_numbers);

    // Goes in rising order as renumber does, so a kept point's position in shape.points is its new
    // number.
    for (std::uint32_t p = 0; p < points; ++p) {
        if (shape.point_numbers[p] < 0) continue;
        Point3 point = file.point(object_header_size + 12 * std::size_t{p});
        // A quarter turn about y with a shift down: (10, 50, 3) with an offset of 20 becomes (3,
        // 30, -10).
        if (select.turn) point = {point.z, wrap_diff(point.y, select.y_offset), wrap_diff(0, point.x)};
        shape.points.push_back(point);
    }
    for (std::size_t face_at : taken_at) {
        ShapeFace face;
        const std::uint32_t count = file.u32(face_at);
        face.texture_word = file.u32(face_at + 4);
        face.face_word = file.u32(face_at + 8);
        auto normal_of = [&](std::uint32_t n) {
            return shape.has_normals ? static_cast<std::uint32_t>(shape.normal_numbers[n]) : 0u;
        };
        face.normal = normal_of(file.u32(face_at + 12));
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::size_t v = face_at + 16 + 16 * std::size_t{k};
            face.vertices.push_back({static_cast<std::uint32_t>(shape.point_numbers[file.u32(v)]), file.u32(v + 4),
                                     file.u32(v + 8), normal_of(file.u32(v + 12))});
        }
        // One normal for the face and one for each vertex, so a triangle adds 4.
        if (!shape.has_normals) shape.normals_to_make += 1 + count;
        const std::uint32_t texture = face.texture_word & 0xFFFF;
        shape.lowest_texture = std::min(shape.lowest_texture, texture);
        shape.highest_texture = std::max(shape.highest_texture, texture);
        shape.faces.push_back(std::move(face));
    }
    for (std::uint32_t n = 0; n < normals; ++n)
        if (shape.normal_numbers[n] >= 0) shape.normals.push_back(file.point(normals_at + 12 * std::size_t{n}));

    // Measured before centring, so the lengths run from the file's own origin (or the turned one),
    // not from the centre of the bounds. last_length ends as that of the last kept point.
    for (const Point3& p : shape.points) {
        const std::int32_t length = x87::int_pair_length(p.x, p.z);
        shape.last_length = length;
        if (wrap_diff(length, shape.greatest_length) > 0) shape.greatest_length = length;
    }
    // bounds_of gives nothing for an empty list, so the test for points also guards the uses of
    // bounds below.
    if (centre && !shape.points.empty()) {
        answer.bounds = bounds_of(shape.points);
        for (Point3& p : shape.points) {
            p.x = wrap_diff(p.x, answer.bounds->centre.x);
            p.y = wrap_diff(p.y, answer.bounds->centre.y);
            p.z = wrap_diff(p.z, answer.bounds->centre.z);
        }
    }
    answer.kind = ShapeAnswer::Kind::Shape;
    return answer;
}

}  // namespace zelk::scene
