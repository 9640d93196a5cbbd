// The Kstar modes page's readings of the course: a checkpoint's road point, the heights around
// the car's checkpoint and the checkpoints drawn from above, over a small course of its own.
#include <gtest/gtest.h>

#include "debug/checkpoint_point.hpp"
#include "dev_window/kstar_page.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::dev_window {
namespace {

// Checkpoint c's record is face c, whose first corner lies at height c (16.16) and x 2c, z -c.
class KstarCourse : public ::testing::Test {
  protected:
    void build(std::uint32_t checkpoints) {
        test::CourseTablesBuilder course;
        for (std::uint32_t c = 0; c < checkpoints; ++c) {
            const auto n = static_cast<std::int32_t>(c);
            const std::uint32_t p = course.add_point(2 * n * 65536, n * 65536, -n * 65536);
            course.add_face({p, p, p, p});
        }
        course.load(*session);
        auto tables = session::write(session->checkpoint_tables);
        for (std::uint32_t c = 0; c < std::min(checkpoints, 5146u); ++c)
            tables->set_u32(4 * (session::checkpoints::a_first_word + c), c);
    }
    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(KstarCourse, ACheckpointsPointIsItsCourseRecordsFirstCorner) {
    build(8);
    const auto point = debug::kstar::checkpoint_point(*session, 5);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, (race::scene_points::Point{10 * 65536, 5 * 65536, -5 * 65536}));
    EXPECT_FALSE(debug::kstar::checkpoint_point(*session, 5146)) << "past the tables";
    // A record past the course data.
    session::write(session->checkpoint_tables)->set_u32(4 * (session::checkpoints::a_first_word + 2), 8);
    EXPECT_FALSE(debug::kstar::checkpoint_point(*session, 2));
    // A short course: record 3 needs 3 x 64 + 8 bytes.
    ASSERT_TRUE(session->course.faces.set_byte_length(3 * 64 + 7).ok());
    EXPECT_FALSE(debug::kstar::checkpoint_point(*session, 3));
    ASSERT_TRUE(session->course.faces.set_byte_length(3 * 64 + 8).ok());
    EXPECT_TRUE(debug::kstar::checkpoint_point(*session, 3));
    session->course.faces.set_absent();
    EXPECT_FALSE(debug::kstar::checkpoint_point(*session, 0));
}

TEST_F(KstarCourse, TheHeightsOfACarNearTheStartBeginAtCheckpointZero) {
    build(30);
    const auto heights = heights_around(*session, 3, 30);
    ASSERT_TRUE(heights);
    ASSERT_EQ(heights->size(), 16u) << "checkpoints 0 to 15";
    EXPECT_EQ(heights->front(), -3.0f);
    EXPECT_EQ(heights->back(), 12.0f);
    // Near the end the checkpoints past the count are left out.
    EXPECT_EQ(heights_around(*session, 25, 28)->size(), 15u);
    session::write(session->checkpoint_tables)->set_u32(4 * (session::checkpoints::a_first_word + 40), 1000);
    EXPECT_FALSE(heights_around(*session, 40, 30)) << "the car's checkpoint has no point";
}

TEST(KstarCourseStep, LongCoursesAreDrawnFromEveryFewCheckpoints) {
    struct Case {
        std::uint32_t count, step;
    };
    for (const Case c : {Case{0, 1}, Case{3999, 1}, Case{4000, 2}, Case{5999, 2}, Case{10000, 5}})
        EXPECT_EQ(course_step(c.count), c.step) << c.count;
}

TEST_F(KstarCourse, TheCourseFromAboveTakesEveryStepthCheckpointWithAPoint) {
    build(12);
    const auto points = course_from_above(*session, 12);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[11][0], 22 * 65536);
    // A checkpoint without a point is left out.
    session::write(session->checkpoint_tables)->set_u32(4 * (session::checkpoints::a_first_word + 4), 100);
    EXPECT_EQ(course_from_above(*session, 12).size(), 11u);
    // A count of 10,000 steps by five, and no checkpoint past the tables has a point.
    build(5146);
    const auto long_course = course_from_above(*session, 10000);
    ASSERT_EQ(long_course.size(), 1030u) << "checkpoints 0, 5, ... 5145";
    EXPECT_EQ(long_course[1][1], 5 * 65536);
}

// The page draws both sections from the car's checkpoint and the race's checkpoint count.
TEST_F(KstarCourse, TheSectionsShowTheCarsCheckpoint) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    const auto draw = [&] { draw_kstar_page(*session, SunReading{}); };
    page.press({"Road's height ahead and behind (mode 0xC)"}, draw);
    std::string text = page.press({"Course from above (mode 0x12)"}, draw);
    EXPECT_NE(text.find("No checkpoints"), std::string::npos) << text;
    build(20);
    race::owner_shared::numsorted.set(*session, 20);
    session::car_blocks_mut(*session)->set_u32(128, 7);
    text = page.frame(draw);
    EXPECT_NE(text.find("Checkpoint 7 of 20"), std::string::npos) << text;
    EXPECT_EQ(text.find("No checkpoints"), std::string::npos) << text;
}

}  // namespace
}  // namespace zelk::dev_window
