// A synthetic course file (the demo folder's builder, demo/) written into a test's game folder
// under the track's name.
#pragma once

#include <cstdint>

#include "zelk/demo/files/course_file.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

// Writes the file for the track into the folder, unpacked or packed.
void write_course(const TempDir& dir, std::uint32_t track, const CourseFileBuilder& course, bool packed = false);

}  // namespace zelk::test
