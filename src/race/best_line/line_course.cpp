/*
 * Copies the course's face records once, 64 bytes each, so that the line's steps can read fields
 * by face index and byte offset. Points are not copied: each request goes back to the session's
 * course, so the session must outlive the object.
 */
#include "race/best_line/line_course.hpp"

#include <cstring>

#include "race/best_line/best_line.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race::best_line {

LineFactors line_factors(Session& session) {
    const PhysicsConstants& k = session.physics_constants;
    return {k.at(constants::half), k.at(constants::unit_factor), k.at(constants::throttle_scale),
            k.at(constants::quarter), k.at(constants::full_mark)};
}

Result<LineCourse> LineCourse::read(Session& session) {
    LineCourse course;
    course.session_ = &session;
    course.factors_ = line_factors(session);
    course.count_ = session.course_header.read()->counts.face_count;
    // The upper limit keeps the copy below 64 MiB: 0xFFFFF × 64 = 67,108,800 bytes.
    if (course.count_ == 0 || course.count_ > 0xFFFFF) return Error::bad_input(std::string(face_count_bad));
    auto faces = ZELK_TRY(shared_table::read_bytes(session.course.faces, 0, std::size_t{course.count_} * 64));
    if (!faces) return Error::bad_input(std::string(course::outside));
    course.faces_ = std::move(*faces);
    return course;
}

// Copies the bytes because the buffer promises no alignment for wider types. Nothing checks the
// range: face must be below face_count().
std::uint16_t LineCourse::u16(std::uint32_t face, std::size_t at) const {
    std::uint16_t value;
    std::memcpy(&value, faces_.data() + std::size_t{face} * 64 + at, 2);
    return value;
}

std::uint32_t LineCourse::u32(std::uint32_t face, std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, faces_.data() + std::size_t{face} * 64 + at, 4);
    return value;
}

Result<FacePoint> LineCourse::point(std::uint32_t face) const {
    // Byte 4 of a face holds its point index; components 0 and 2 become x and z, and component 1
    // is not read.
    const std::uint32_t index = u32(face, 4);
    // The best line reads the course's own points: no drawing's copy of them.
    scene_points::PointOverlay overlay;
    return FacePoint{ZELK_TRY(scene_points::coordinate_at(session_->course, overlay, index, 0, "race::best_line")),
                     ZELK_TRY(scene_points::coordinate_at(session_->course, overlay, index, 2, "race::best_line"))};
}

}  // namespace zelk::race::best_line
