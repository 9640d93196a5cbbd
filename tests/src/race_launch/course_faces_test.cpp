// The race start's reset of the course's lit faces, over the loaded course's own face count.
#include "race/launch/race_init_steps.hpp"

#include <gtest/gtest.h>

#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk {
namespace {

// Each test starts from a fresh session whose face table holds four faces, writes raw faces into
// it, sets the course header's count and calls session::copy_course_faces. The table's length and
// the header's count are set apart, so a face can lie past the count yet inside the table, or the
// count can pass the table.
class CourseFaces : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = session::build_session();
    void SetUp() override { ASSERT_TRUE(s->course.faces.set_byte_length(4 * course::face_size).ok()); }
    void set_face(std::uint32_t n, std::uint8_t top, std::uint8_t lit_byte) {
        std::uint8_t face[course::face_size] = {};
        face[0] = top;
        face[17] = lit_byte;
        face[50] = lit_byte;
        ASSERT_TRUE(shared_table::write_course_bytes(s->course, s->course.faces, n * course::face_size, face).ok());
    }
    std::uint8_t byte(std::uint32_t n, std::uint32_t k) { return course::face_byte_at(s->course.faces, n, k).value(); }
    void set_face_count(std::uint32_t count) { s->course_header.write()->counts.face_count = count; }
};

TEST_F(CourseFaces, TheLitFacesOfTheLoadedCountAreClearedAndTheListEmptied) {
    set_face(0, 0xFF, 9);
    set_face(1, 0x05, 9);  // not lit: kept
    set_face(3, 0xFF, 9);  // past the course's count: not its face
    set_face_count(3);
    // The list starts non-empty, so the zero expected below has to come from the call.
    s->lit_faces.write()->count = 4;

    ASSERT_TRUE(session::copy_course_faces(*s).ok());
    EXPECT_EQ(byte(0, 17), 0u);
    EXPECT_EQ(byte(0, 50), 0u);
    EXPECT_EQ(byte(1, 17), 9u);
    EXPECT_EQ(byte(3, 17), 9u);
    EXPECT_EQ(s->lit_faces.read()->count, 0u);
}

TEST_F(CourseFaces, ACountOfNoneOrPastTheTableIsRefused) {
    struct Case {
        std::uint32_t count;
        std::string_view text;
    };
    // Counts 0 and 0x100000 are refused as counts; 5 is an acceptable count, but its fifth face
    // would lie past the four-face table, so it fails with the other text.
    for (const Case& c : {Case{0, course::lit_count_bad}, Case{0x100000, course::lit_count_bad},
                          Case{5, course::outside}}) {
        SCOPED_TRACE(c.count);
        set_face_count(c.count);
        const Status copied = session::copy_course_faces(*s);
        ASSERT_FALSE(copied.ok());
        EXPECT_EQ(copied.error().text, c.text);
    }
}

}  // namespace
}  // namespace zelk
