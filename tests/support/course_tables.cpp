/*
 * Builds a session's course tables from points, faces and cells that a test adds one by one.
 * Points and faces are named by the index their adding returns, so a face needs its points first
 * and a cell its faces. Nothing reaches the session until the load, which replaces the three
 * tables, derives the first and last record of each cell kind and sets the header's counts.
 */
#include "zelk/test/course_tables.hpp"

#include <cstring>
#include <stdexcept>

#include "zelk/base/memory/course_header.hpp"

namespace zelk::test {
namespace {

template <typename T>
std::vector<std::uint8_t> as_bytes(const std::vector<T>& items) {
    std::vector<std::uint8_t> bytes(items.size() * sizeof(T));
    // The check keeps memcpy from being given the null pointer that an empty vector may hold.
    if (!bytes.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return bytes;
}

void must(const Status& status) {
    if (!status.ok()) throw std::runtime_error(status.error().text);
}

}  // namespace

std::uint32_t CourseTablesBuilder::add_point(std::int32_t x, std::int32_t y, std::int32_t z) {
    points_.insert(points_.end(), {x, y, z});
    // Three numbers make one point: after the second point the list holds 6, and 6 / 3 - 1 gives
    // index 1.
    return static_cast<std::uint32_t>(points_.size() / 3 - 1);
}

std::uint32_t CourseTablesBuilder::add_floor(std::int32_t side) {
    // V2 along z and V3 along x: the winding the ground search holds points in.
    const std::uint32_t a = add_point(0, 0, 0), b = add_point(0, 0, side), c = add_point(side, 0, 0),
                        d = add_point(side, 0, side);
    return add_face({a, b, c, d});
}

std::uint32_t CourseTablesBuilder::add_face(std::array<std::uint32_t, 4> corners, std::uint8_t kind,
                                            std::uint16_t flags) {
    CourseFace face = CourseFace::polygon(kind);
    face.set_u16(2, flags);
    // The corner indices follow the flags as four 32-bit words, at bytes 4, 8, 12 and 16.
    for (std::size_t i = 0; i < 4; ++i) face.set_u32(4 + 4 * i, corners[i]);
    faces_.push_back(face);
    return static_cast<std::uint32_t>(faces_.size() - 1);
}

void CourseTablesBuilder::add_cell(std::uint32_t key, std::uint32_t first, std::uint32_t last) {
    records_.push_back({key, 0, first, last, 0, 0, 0, 0});
}

void CourseTablesBuilder::load(Session& session) const {
    std::vector<std::uint8_t> faces;
    for (const auto& face : faces_) faces.insert(faces.end(), face.bytes.begin(), face.bytes.end());
    must(shared_table::replace_all(session.course.scene_points, as_bytes(points_)));
    must(shared_table::replace_all(session.course.faces, faces));
    must(shared_table::replace_all(session.course.records, as_bytes(records_)));
    course::KindTables kinds = course::empty_kind_tables();
    for (std::uint32_t r = 0; r < records_.size(); ++r) {
        const std::uint32_t kind = course::cell_kind(records_[r][0]);
        // Only the first record of a kind sets its start, while each later one moves its end.
        // Records of kinds 2, 5, 2 give kind 2 the range 0 to 2, which also spans the record of
        // kind 5.
        if (kinds.first[kind] == course::none) kinds.first[kind] = r;
        kinds.last[kind] = r;
    }
    *session.record_cells.write() = kinds;
    auto header = session.course_header.write();
    header->counts = {static_cast<std::uint32_t>(records_.size()), static_cast<std::uint32_t>(faces_.size())};
    // The point count is again the number of coordinates divided by three.
    header->words[0] = static_cast<std::uint32_t>(points_.size() / 3);
}

}  // namespace zelk::test
