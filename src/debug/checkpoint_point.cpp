/*
 * Resolves a checkpoint number in three lookups: the checkpoint tables give a course record, that
 * record's word names a scene point, and the point is read from the session's course. A number or
 * record out of reach gives an empty result.
 */
#include "debug/checkpoint_point.hpp"

#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::debug::kstar {

namespace {

constexpr std::uint64_t course_record_size = 64;
constexpr std::uint32_t scene_point_byte = 4;

}  // namespace

std::optional<race::scene_points::Point> checkpoint_point(Session& session, std::uint32_t checkpoint) {
    if (checkpoint > last_checkpoint) return std::nullopt;
    const std::uint32_t record = session::checkpoint_entry(session, checkpoint);
    const SharedTable& course = session.course.faces;
    // The 64-bit product cannot wrap; record 2 needs 2 * 64 + 8 = 136 bytes.
    if (course.absent() || course.byte_length() < std::uint64_t{record} * course_record_size + 8)
        return std::nullopt;
    const auto point = course::face_word_at(course, record, scene_point_byte);
    if (!point) return std::nullopt;
    race::scene_points::PointOverlay overlay;
    auto at = race::scene_points::point_at(session.course, overlay, *point, "debug::kstar::checkpoint_point");
    if (!at) return std::nullopt;
    return *at;
}

}  // namespace zelk::debug::kstar
