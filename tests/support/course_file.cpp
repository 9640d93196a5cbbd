/*
 * Writes a built course into a test's temporary folder, its packed or plain bytes going to the
 * matching path.
 */
#include "zelk/test/course_file.hpp"

namespace zelk::test {

void write_course(const TempDir& dir, std::uint32_t track, const CourseFileBuilder& course, bool packed) {
    if (packed)
        dir.write(packed_course_path(track), course.packed());
    else
        dir.write(unpacked_course_path(track), course.bytes());
}

}  // namespace zelk::test
