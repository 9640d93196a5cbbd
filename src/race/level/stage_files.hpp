// The stage's info files read into the course info table (level-load step 3) and its error list
// (step 5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::race {

inline constexpr std::size_t course_info_size = 0x400000;
inline constexpr std::string_view no_course_info = "no course info to read the info files into";
inline constexpr std::string_view info_too_large = "an info larger than the course info";

namespace stage_files {
// The two fixes of the info image: three line feeds at 376,097 and the 2,048 bytes at 1,566,720
// copied to 1,568,768.
void fix_course_info(std::span<std::uint8_t, course_info_size> image);
}  // namespace stage_files

namespace level_init {
// "files\a\textinfo" at 0, "files\m\markinfo" at 1,843,200 and "files\b\textinfo" at 2,048,000
// of a zeroed 4 MiB image, fixed and written into the course info table.
Status read_info_files(Session& session, SceneOwner& scene);
}  // namespace level_init

// Reads "files\r\errorxx" (digits in place) straight into the error list: bytes past a shorter
// file keep their contents, a missing file changes nothing.
Status read_error_list(Session& session, SceneOwner& scene);

}  // namespace zelk::race
