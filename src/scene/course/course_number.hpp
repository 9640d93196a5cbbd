// Writing the track's two digits into the course path texts and the file numbers texts, and the
// survey of which tracks have a course file.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene::file_numbers_store {

// For each track 0..99: its digits written, the presence word set to 1 when the level path or
// the packed course file gives 4 bytes and closes. A refused path ends the survey with it.
Status count_course_files(Session& session, SceneOwner& scene);

}  // namespace zelk::scene::file_numbers_store

namespace zelk::race {

// Writes the two digits of the track number's low byte ("0" + n / 10, "0" + n % 10) into the
// course path texts and the file numbers texts.
void set_course_number(std::uint32_t track, Session& session, SceneOwner& scene);

}  // namespace zelk::race
