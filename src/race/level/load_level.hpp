// Loading a stage's course file (level-load step 9): the unpacked copy under srclvls\ when it
// opens, else the packed copy under files\levels\; the header's counts checked, the scene
// points, course faces and course records spread over the Session's course tables, the marker
// faces cleaned, the records sorted by cell with the cell index built, and the best line built
// from the new course.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

inline constexpr std::string_view stage_unreadable = "The data of the stage could not be read (see zelk.log).";
inline constexpr std::string_view level_path_too_short = "a level path too short for its packed copy's prefix";

Status load_level(Session& session, SceneOwner& scene);

}  // namespace zelk::race
