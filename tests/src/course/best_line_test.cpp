/*
 * Checks how loading a course puts its racing line in order and derives the tables that are
 * indexed by position along it. Each test builds a course in memory, and load() writes it to the
 * test folder as course 7 and runs load_level. The results are then read back from the checkpoint
 * tables, the settings and course cells and the kept best line. Anything the load depends on, such
 * as texture infos or the direction, has to be set before load(). The last test skips the loader
 * and hands a record to apply directly.
 */
#include "race/best_line/best_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level_fixture.hpp"
#include "physics/course/split_crossing.hpp"
#include "race/best_line/line_course.hpp"
#include "race/level/load_level.hpp"
#include "scene/course/course_number.hpp"
#include "scene/file_numbers_store.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::best_line {
namespace {

namespace rs = race::settings_cell;
namespace cc = race::course_cell;
using test::CourseFace;
using test::LinePoint;

class BestLineTest : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The number has to match the one load() writes the course under, or load_level would look
        // for another file.
        set_course_number(7, *session, *scene);
        // The engine tables' sine table: entry c = sin(pi c / 2048).
        auto tables = session::write(session->engine_tables);
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            tables->set_f32(engine_tables::sine_table_offset + 4 * c,
                            static_cast<float>(std::sin(3.141592653589793 * c / 2048.0)));
    }
    // A second call in the same test replaces the file and loads into the same session, so
    // whatever the first load left is still there unless the loader clears it.
    Status load() {
        test::write_course(dir, 7, course);
        return load_level(*session, *scene);
    }
    // Takes an index in 32-bit words, hence the factor 4. The tests read checks from word 2048,
    // line faces from 7192, headings from 12338, distances from 17484, map x and y from 22630 and
    // 27776, the two camera tables from 32922 and 38068, and the line length at 43214. From 7192
    // on, these starts lie 5,146 words apart.
    std::uint32_t word(std::size_t payload_word) {
        return session::read(session->checkpoint_tables)->u32(4 * payload_word);
    }
    std::int32_t race_word(std::size_t at) { return race::owner_shared::settings::read(*session)->i32(at); }
    std::int32_t course_word(std::size_t at) { return race::owner_course::course::read(*session)->i32(at); }
    void set_texture_info(std::uint32_t texture, std::uint8_t kind, std::uint8_t surface_class) {
        auto infos = session::write(session->texture_infos);
        infos->set_u8(texture * 64 + 44, kind);
        // All four class bytes get the same value, so a test's result does not depend on which of
        // them is read.
        for (std::size_t c = 16; c < 20; ++c) infos->set_u8(texture * 64 + c, surface_class);
    }

    test::CourseFileBuilder course;
};

TEST_F(BestLineTest, LineFacesAreOrderedByTheirLinksWithHeadingsChecksAndDistances) {
    course.add_face(CourseFace::polygon());
    auto line = course.add_line({{0, 0}, {30, 40}, {60, 80, true}, {60, 180}});
    // Put the faces out of order in the file: the second and the fourth change places.
    std::swap(course.face(line[1]), course.face(line[3]));
    // The swap moved the links along with the faces, so they are set again by hand. The walk is
    // now line[0], line[3], line[2], line[1], which is the points in their first order but not the
    // faces in file order.
    course.face(line[0]).set_u32(12, line[3]);
    course.face(line[3]).set_u32(12, line[2]);
    course.face(line[2]).set_u32(12, line[1]);
    // The split crossing's kept distance from a race before: the completed line clears it.
    session::physics_record_mut(*session)->set_f32(physics::split_point_distance, 12.5f);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(session::physics_record_ref(*session)->u32(physics::split_point_distance), 0u);
    EXPECT_EQ(race_word(rs::numsorted), 4);
    EXPECT_EQ(course_word(cc::numblo), 4);
    EXPECT_EQ(course_word(cc::numsortedm1), 3);
    EXPECT_EQ(course_word(cc::line_tag), 62);
    const std::uint32_t in_order[] = {line[0], line[3], line[2], line[1]};
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(word(7192 + p), in_order[p]) << p;
    // checks
    EXPECT_EQ(word(2048 + 0), 0u);
    // The check flag is on the third point, and the count includes the face itself: 0, 0, then 1
    // from position 2 on.
    EXPECT_EQ(word(2048 + 1), 0u);
    EXPECT_EQ(word(2048 + 2), 1u);
    EXPECT_EQ(word(2048 + 3), 1u);
    // headings: segment i at index i + 2, the first again at 1 and 0, the last at numsorted + 1
    const auto heading = [&](std::size_t index) { return static_cast<std::int32_t>(word(12338 + index)); };
    // A half turn is 2^31, measured from the z axis towards x. The step (30, 40) gives about
    // 0.2048 of a half turn, or 439.9 million, and the last step runs straight along z and gives
    // 0.
    const double diagonal = std::atan2(30.0, 40.0) / 3.141592653589793 * 2147483648.0;
    EXPECT_NEAR(heading(2), diagonal, 2.0);
    EXPECT_EQ(heading(3), heading(2));
    EXPECT_EQ(heading(4), 0);
    EXPECT_EQ(heading(5), 0);
    EXPECT_EQ(heading(1), heading(2));
    EXPECT_EQ(heading(0), heading(2));
    // distances, and the last as the line length
    EXPECT_EQ(word(17484 + 1), 50u);
    EXPECT_EQ(word(17484 + 2), 100u);
    EXPECT_EQ(word(17484 + 3), 200u);
    EXPECT_EQ(word(43214), 200u);
    auto kept = session->kept_best_line.lock();
    ASSERT_TRUE(kept->has_value());
    EXPECT_EQ((*kept)->numsorted, 4u);
    EXPECT_NE(game_log().find("best line completed\r\ndir 0 : numblo 4 numsorted 4 numsortedm1 3\r\n"),
              std::string::npos)
        << game_log();
}

TEST_F(BestLineTest, TheReverseDirectionFollowsTheOtherTag) {
    course.add_line({{0, 0}, {0, 100}}, 62);
    auto reverse = course.add_line({{0, 100}, {0, 0}, {0, -100}}, 61);
    // This word set to 1 picks the line tagged 61 in place of 62. The two lines differ in length,
    // so a numsorted of 3 already shows which was followed.
    session::write(session->blocks_store)->set_u32(4452, 1);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(race_word(rs::numsorted), 3);
    EXPECT_EQ(word(7192), reverse[0]);
}

TEST_F(BestLineTest, FewFacesOrNoStartLeaveTheLineUnordered) {
    race::owner_course::course::write(*session)->set_i32(cc::numsortedm1, 77);
    course.add_line({{0, 0}});
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(race_word(rs::numsorted), 0);
    EXPECT_EQ(course_word(cc::numsortedm1), 77);  // one face: not written
    EXPECT_EQ(word(7192), 0u);

    course = {};
    auto line = course.add_line({{0, 0}, {0, 10}, {0, 20}});
    // Clearing byte 38 of the first face leaves three linked faces without a start. Unlike the
    // single face above, numsortedm1 is written this time, as 0 - 1.
    course.face(line[0]).set_u8(38, 0);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(race_word(rs::numsorted), 0);
    EXPECT_EQ(course_word(cc::numsortedm1), -1);
}

TEST_F(BestLineTest, ALinkToAFaceOffTheListStopsTheOrder) {
    auto line = course.add_line({{0, 0}, {0, 10}, {0, 20}, {0, 30}});
    // The face with the bad link still counts, so positions 0 and 1 are kept and the load succeeds
    // with a shorter line.
    course.face(line[1]).set_u32(12, 999);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(race_word(rs::numsorted), 2);
    EXPECT_EQ(course_word(cc::numsortedm1), 1);
}

TEST_F(BestLineTest, MoreLineFacesThanTheListHoldsFail) {
    // One face too many makes the whole load fail, where a bad link only shortens the line.
    for (std::uint32_t f = 0; f < most_line_faces + 1; ++f) course.add_face(CourseFace::mark(62, 0));
    course.add_point(0, 0, 0);
    auto result = load();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, too_many_line_faces);
}

TEST_F(BestLineTest, MapAnchorsPlaceThePositionsBetweenThem) {
    // A line along z, then one on a slant (whose headings fall between sine table steps: the
    // place is within an eighth of a map pixel).
    struct Case {
        std::int32_t step_x, step_z;
        std::uint16_t u5, v5;
        std::int32_t within;
    };
    for (Case c : {Case{0, 4000, 100, 240, 4}, Case{3000, 4000, 130, 240, 2048}}) {
        course = {};
        std::vector<LinePoint> points;
        for (std::int32_t i = 0; i < 8; ++i) points.push_back({i * c.step_x, i * c.step_z});
        // Only points 0 and 5 carry map places. The start is not counted as an anchor, so the
        // count is 1, and the map ends at the last anchor: 6 entries for a line of 8 points.
        points[0].map_u = 100, points[0].map_v = 200;
        points[5].map_u = c.u5, points[5].map_v = c.v5;
        course.add_line(points);
        ASSERT_TRUE(load().ok());
        EXPECT_EQ(course_word(cc::map_anchor_count), 1);
        auto kept = session->kept_best_line.lock();
        // This refers into the locked record, so kept must outlive it. The lock is released at the
        // end of each pass, before the next load().
        const auto& map = (*kept)->map;
        ASSERT_EQ(map.size(), 6u);
        // Map places have 14 fraction bits: 100 is stored as 1,638,400, and the slant's tolerance
        // of 2,048 is 2,048 / 16,384 of a pixel.
        EXPECT_EQ(map[0], (MapEntry{0, 100 << 14, 200 << 14}));
        EXPECT_EQ(map[5].position, 5);
        EXPECT_NEAR(map[5].x, c.u5 << 14, c.within) << c.step_x;
        EXPECT_NEAR(map[5].y, c.v5 << 14, c.within) << c.step_x;
        EXPECT_EQ(static_cast<std::int32_t>(word(22630 + 5)), map[5].x);
        EXPECT_EQ(static_cast<std::int32_t>(word(27776 + 5)), map[5].y);
    }
}

TEST_F(BestLineTest, ALineWhoseOnlyAnchorIsItsStartHasNoMap) {
    course.add_line({{0, 0, false, 100, 200}, {0, 100}, {0, 200}});
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(course_word(cc::map_anchor_count), 0);
    EXPECT_TRUE((*session->kept_best_line.lock())->map.empty());
}

TEST_F(BestLineTest, TheNearestCameraOfATieIsTheLaterOne) {
    course.add_line({{0, 0}, {0, 100}, {0, 200}});
    course.add_camera(60, 10, 0);
    course.add_camera(60, -10, 0);  // as near to position 0
    course.add_camera(60, 0, 210);
    course.add_camera(56, 0, 50);
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(course_word(cc::camera_1_count), 3);
    // Cameras are numbered within their own kind, so the one of kind 56 is number 0 although it
    // was added fourth.
    EXPECT_EQ(course_word(cc::camera_2_count), 1);
    EXPECT_EQ(word(32922 + 0), 1u);
    EXPECT_EQ(word(32922 + 1), 1u);  // 10 and 100.5 ... the second of the first two still
    // Position 1 lies 100.5 from either of the first two cameras and 110 from the third, so the
    // tie again goes to number 1.
    EXPECT_EQ(word(32922 + 2), 2u);
    EXPECT_EQ(word(38068 + 2), 0u);
}

TEST_F(BestLineTest, SurfaceSharesWeighTheGroundFacesTextures) {
    const std::uint32_t ground = course.add_face(CourseFace::polygon().set_u8(1, 5).set_u8(33, 6).set_u32(34, 0x40404040));
    const std::uint32_t blended = course.add_face(CourseFace::polygon().set_u8(1, 5).set_u8(33, 7).set_u32(34, 0x40404040));
    // The last point names a ground face that does not exist. It adds nothing, yet the shares are
    // still divided by all 3 positions.
    course.add_line({{0, 0, false, 0, 0, ground}, {0, 100, false, 0, 0, blended}, {0, 200, false, 0, 0, 9999}});
    set_texture_info(5, 0, 3);
    set_texture_info(6, 2, 4);  // kind 2: texture A takes the whole weight
    set_texture_info(7, 0, 9);
    ASSERT_TRUE(load().ok());
    // Each counted position adds 4 × (weight / 256 × 0.25 / 3) × 100.
    EXPECT_EQ(course_word(cc::surface_shares + 4 * 3), 33 + 25);
    EXPECT_EQ(course_word(cc::surface_shares + 4 * 4), 0);
    EXPECT_EQ(course_word(cc::surface_shares + 4 * 9), 8);
}

TEST_F(BestLineTest, ASurfaceKindPastFourFails) {
    const std::uint32_t ground = course.add_face(CourseFace::polygon().set_u8(33, 6));
    course.add_line({{0, 0, false, 0, 0, ground}, {0, 100, false, 0, 0, ground}});
    // Kind 4 is already refused, and the error comes out of the load itself.
    set_texture_info(6, 4, 0);
    auto result = load();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, surface_kind_past);
}

// A course whose line is shorter than the last one loaded leaves nothing of the last line past
// its own end: a car the arcade grid places ahead of the line's end read the last course's line
// faces there, past the new course's faces.
TEST_F(BestLineTest, AShorterLineLeavesNothingOfTheLastLinePastItsEnd) {
    constexpr std::size_t line_word = 7192, checks_word = 2048, headings_word = 12338, dists_word = 17484;
    for (const std::size_t points : {6u, 3u}) {
        SCOPED_TRACE(points);
        course = test::CourseFileBuilder{};
        course.add_face(CourseFace::polygon());
        std::vector<LinePoint> line;
        // The check at point 1 makes the count 1 from there on, so the longer line leaves nonzero
        // checks at positions 3 to 5 for the shorter load to clear.
        for (std::size_t k = 0; k < points; ++k) line.push_back({0, 100 * static_cast<std::int32_t>(k), k == 1});
        course.add_line(line);
        ASSERT_TRUE(load().ok());
        ASSERT_EQ(race_word(rs::numsorted), static_cast<std::int32_t>(points));
        EXPECT_NE(word(line_word + points - 1), 0u) << "the line's last face";
        EXPECT_EQ(word(dists_word + points - 1), 100u * (points - 1));
    }
    for (std::size_t k = 3; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(word(line_word + k), 0u);
        EXPECT_EQ(word(checks_word + k), 0u);
        EXPECT_EQ(word(dists_word + k), 0u);
        // The short line's headings end at index 4, where the last one is repeated, so the first
        // index that must be empty is 3 + 2 = 5.
        EXPECT_EQ(word(headings_word + k + 2), 0u);
    }
    EXPECT_EQ(word(43214), 200u) << "the short line's length";
}

TEST_F(BestLineTest, ApplyRefusesATablePastItsEnd) {
    BestLine record;
    // A table holds 5,146 words. One more line face would land on word 7192 + 5146 = 12338, the
    // first heading.
    record.line.assign(5147, 1);
    auto result = apply(*session, *scene, record);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, session::checkpoints::checkpoint_past);
    // The line is cut to a valid length first, so the next refusal can only come from the
    // heading's index. Index 5146 is one past the table, and 5145 is its last word.
    record.line.assign(3, 1);
    record.angles = std::vector<LineHeading>{{5146, 0}};
    EXPECT_FALSE(apply(*session, *scene, record).ok());
    record.angles = std::vector<LineHeading>{{5145, 9}};
    record.last_value = 42;
    ASSERT_TRUE(apply(*session, *scene, record).ok());
    EXPECT_EQ(scene->temporary, 42);
}

}  // namespace
}  // namespace zelk::race::best_line
