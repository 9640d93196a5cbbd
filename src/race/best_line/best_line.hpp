// The best line of a stage: the course's line faces (mark faces of the direction's line tag) put
// in driving order by their links, with the running checkpoint count, the heading of every
// segment, the distance along the line, the stage-map positions, the nearest replay camera of
// each position for both camera sets and the line's surface shares. The build computes the
// record, applies it to the checkpoint tables, the race settings' checkpoint count and the course
// cell's line words, and keeps it in the Session for the race set-up.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/best_line_record.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race::best_line {

inline constexpr std::uint32_t most_line_faces = 5144;
inline constexpr std::uint8_t forward_tag = 62;
inline constexpr std::uint8_t reverse_tag = 61;
inline constexpr std::uint8_t camera_tag_1 = 60;
inline constexpr std::uint8_t camera_tag_2 = 56;

inline constexpr std::string_view face_count_bad = "no faces, or 0x100000 or more";
inline constexpr std::string_view too_many_line_faces = "more line faces than the checkpoint list holds";
inline constexpr std::string_view last_checkpoint_bad = "a last checkpoint of 0 or past the lists";

// The line tag of a course direction: 62 for 0, 61 for 1, else 0.
std::uint32_t line_tag(std::uint32_t direction);

// Computes the record from the Session's course (no table is written).
Result<BestLine> compute(Session& session);

// Writes the record into the checkpoint tables, the race settings and the course cell; "a
// checkpoint number past its table" for an index or count past a table (what was written so far
// stays). A record with a last value leaves it in the scene owner's temporary word.
Status apply(Session& session, SceneOwner& scene, const BestLine& line);

// Computes, applies and keeps the record, tracing it to the game log.
Status build(Session& session, SceneOwner& scene);

}  // namespace zelk::race::best_line
