// The sound placing step's share of the lit faces: the touched face joins the Session's list
// only while its touch byte is 0, and is marked by its class.
#include <gtest/gtest.h>

#include "physics/course/sound_object.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics {
namespace {

namespace cr = sections::crash_record;

TEST(PlaceSoundObject, ATouchedFaceJoinsTheLitFacesOnce) {
    auto session = session::build_session();
    test::CourseTablesBuilder course;
    const std::uint32_t a = course.add_point(0, 0, 0);
    course.add_face({a, a, a, a});
    const std::uint32_t post = course.add_face({a, a, a, a});
    course.load(*session);
    {
        auto crash = session->crash_record.write();
        crash->set_u32(cr::face, post);
        crash->set_u32(cr::face_class, 2);
    }
    ASSERT_TRUE(place_sound_object(*session));
    EXPECT_EQ(course::face_byte(session->course.faces, post, 17).value(), 1);
    ASSERT_TRUE(place_sound_object(*session));  // its touch byte is 1 now: not listed again
    const auto list = *session->lit_faces.read();
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.faces[0], post);

    session->lit_faces.write()->count = 300;
    EXPECT_TRUE(place_sound_object(*session));  // touched before: no append to refuse
    ASSERT_TRUE(shared_table::write_course_bytes(session->course, session->course.faces, post * 64 + 17,
                                                 std::array<std::uint8_t, 1>{0}));
    const Status past = place_sound_object(*session);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, sections::lit_count_past_room);
}

}  // namespace
}  // namespace zelk::physics
