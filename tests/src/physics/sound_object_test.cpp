// The touched object's share of a face contact: the touched face joins the Session's list only
// while its touch byte is 0 and is marked by its class, and the object's sound goes to the
// current car's hit request when the race's sound feed is given and the car makes contact sounds.
#include <gtest/gtest.h>

#include "physics/course/face_contact.hpp"
#include "physics/course/sound_object.hpp"
#include "physics/step.hpp"
#include "sound_rig.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics {
namespace {

namespace cr = sections::crash_record;

struct Touch {
    std::unique_ptr<Session> session = session::build_session();
    CallerContext caller;
    StepContext context{*session, caller};
    std::uint32_t post = 0;
    Touch() {
        test::CourseTablesBuilder course;
        const std::uint32_t a = course.add_point(0, 0, 0);
        course.add_face({a, a, a, a});
        post = course.add_face({a, a, a, a});
        course.load(*session);
    }
    void touch(std::uint32_t face_class, std::uint32_t object = 0, float speed = 0.0f) {
        auto crash = session->crash_record.write();
        crash->set_u32(cr::face, post);
        crash->set_u32(cr::face_class, face_class);
        crash->set_u32(cr::kind, object);
        crash->set_f32(cr::hit_speed, speed);
    }
};

TEST(PlaceSoundObject, ATouchedFaceJoinsTheLitFacesOnce) {
    Touch t;
    t.touch(2);
    Session& session = *t.session;
    ASSERT_TRUE(place_sound_object(t.context));
    EXPECT_EQ(course::face_byte(session.course.faces, t.post, 17).value(), 1);
    ASSERT_TRUE(place_sound_object(t.context));  // its touch byte is 1 now: not listed again
    const auto list = *session.lit_faces.read();
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.faces[0], t.post);

    session.lit_faces.write()->count = 300;
    EXPECT_TRUE(place_sound_object(t.context));  // touched before: no append to refuse
    ASSERT_TRUE(shared_table::write_course_bytes(session.course, session.course.faces, t.post * 64 + 17,
                                                 std::array<std::uint8_t, 1>{0}));
    const Status past = place_sound_object(t.context);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, sections::lit_count_past_room);
}

TEST(PlaceSoundObject, TheObjectsSoundClassIsHeardByTheCarsThatMakeContactSounds) {
    Touch t;
    testing::SoundRig rig;
    FaceTables tables;
    tables.kinds[5] = 7;  // object 5 is of material 7, of sound class 11
    session::write(t.session->texture_infos)->set_u8(16384 + 128 * 7 + 36, 0xB0 | 11);
    t.caller.face_tables = &tables;
    t.caller.sound = &rig.feed;
    t.touch(2, 5, 1.0f);
    // A car that makes no contact sounds only lists the face.
    ASSERT_TRUE(place_sound_object(t.context));
    EXPECT_EQ(rig.hit().requested, 0);
    EXPECT_EQ(t.session->lit_faces.read()->count, 1u);

    ASSERT_TRUE(shared_table::write_course_bytes(t.session->course, t.session->course.faces, t.post * 64 + 17,
                                                 std::array<std::uint8_t, 1>{0}));
    t.caller.viewed_cars[0] = 1;
    ASSERT_TRUE(place_sound_object(t.context));
    EXPECT_EQ(rig.hit().requested, 1);
    EXPECT_EQ(rig.hit().sample, 225u);
    EXPECT_EQ(rig.hit().volume, 40);
    EXPECT_EQ(t.session->lit_faces.read()->count, 2u);
}

}  // namespace
}  // namespace zelk::physics
