/*
 * Checks the closing step of a level load: face normals and triangle flags, the run that goes on
 * to the splits and the stage bar, and the matrix of the current car. The tests fill a course
 * builder, load it into the session, call store_norms and read the results back from the raw face
 * bytes. ClosingRun puts a LevelLoad over the same session and scene, so norms can be run as a
 * whole and judged by the records and the game log.
 */
#include "race/closing/norms.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "level_fixture.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/stage_line.hpp"

namespace zelk::race {
namespace {

using Normal = std::array<float, 3>;

class CourseNorms : public test::LevelTest {
  protected:
    // Points 0..3 of a flat square, its normals straight up; point 4 lifted over point 0.
    void add_square() {
        course.add_point(0, 0, 0);
        course.add_point(0, 0, 10);
        course.add_point(10, 0, 0);
        course.add_point(10, 0, 10);
        course.add_point(0, 10, 0);
    }
    // Joins bytes 2 and 3 low byte first, so the triangle bit 0x200 is bit 1 of byte 3.
    std::uint16_t flags(std::uint32_t face) { return static_cast<std::uint16_t>(byte(face, 2) | byte(face, 3) << 8); }
    std::uint8_t byte(std::uint32_t face, std::uint32_t at) {
        return course::face_byte(session->course.faces, face, at).value();
    }
    float f32(std::uint32_t face, std::uint32_t at) {
        std::uint32_t word = course::face_word_at(session->course.faces, face, at).value();
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    }
    // The components do not lie side by side: normal 1 takes the words at 24, 48 and 56, and
    // normal 2 the word after each.
    Normal normal_1(std::uint32_t face) { return {f32(face, 24), f32(face, 48), f32(face, 56)}; }
    Normal normal_2(std::uint32_t face) { return {f32(face, 28), f32(face, 52), f32(face, 60)}; }

    test::CourseTablesBuilder course;
};

TEST_F(CourseNorms, TheTriangleFlagFollowsTheRepeatedCorners) {
    add_square();
    struct Case {
        std::array<std::uint32_t, 4> corners;
        bool keep_quads;
        bool triangle;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, false, false},          {{0, 0, 2, 3}, false, true},
        {{0, 1, 0, 3}, false, true},           {{0, 1, 1, 3}, true, true},
        {{0, 1, 2, 0}, false, true},           {{0, 1, 2, 0}, true, false},
        {{0, 1, 2, 2}, false, true},           {{0x1000, 1, 2, 0}, true, false},
        {{0x1001, 1, 2, 3}, false, true},  // the low 12 bits of 0x1001 repeat corner B
    };
    for (const Case& c : cases) course.add_face(c.corners, 0, 0x0200);
    course.load(*session);
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each run works through all nine faces again, but only face n is checked, under its own
        // view setting. The run for row 4 marks face 5 (A equal to D) as a triangle, and the run
        // for row 5 must take the mark off again. Row 3 shows that keeping quads does not spare a
        // face whose B and C are equal.
        scene->current_view = c.keep_quads ? 7 : -1;  // a number above 4 takes the fifth view
        scene->views[4].quad_corners = -1;
        ASSERT_TRUE(store_norms(*session, *scene).ok());
        EXPECT_EQ((flags(static_cast<std::uint32_t>(n)) & 0x200) != 0, c.triangle);
        ++n;
    }
}

TEST_F(CourseNorms, NormalsAreUnitCrossProductsOfTheCorners) {
    add_square();
    course.add_face({0, 1, 2, 3});
    // From A, B lies at (0, 10, 0) and C at (10, 0, 0); their cross product is (0, 0, -100), which
    // scales to (0, 0, -1).
    course.add_face({0, 4, 2, 3});  // normal 1 over the lifted point: (0, 0, -1)
    course.load(*session);
    ASSERT_TRUE(store_norms(*session, *scene).ok());
    EXPECT_EQ(normal_1(0), (Normal{0, 1, 0}));
    EXPECT_EQ(normal_2(0), (Normal{0, 1, 0}));
    EXPECT_EQ(normal_1(1), (Normal{0, 0, -1}));
    // The session keeps normal 1 of the last face, not its normal 2, which slants here because B
    // is the lifted point.
    EXPECT_EQ(*session->last_normal.read(), (Normal{0, 0, -1}));
    EXPECT_EQ(scene->temporary, 1);
}

TEST_F(CourseNorms, CornersPastThePointsKeepTheNormalBefore) {
    add_square();
    course.add_face({9, 1, 2, 3});  // A past the points: the last load's normal 1
    course.add_face({0, 4, 2, 3});
    course.add_face({0, 1, 9, 3});  // C past: normal 1 of the face before, normal 2 likewise
    course.load(*session);
    *session->last_normal.write() = {0.5f, 0.25f, 0.125f};
    ASSERT_TRUE(store_norms(*session, *scene).ok());
    EXPECT_EQ(normal_1(0), (Normal{0.5f, 0.25f, 0.125f}));
    // Normal 2 does not need corner A, so it is still computed when A is past the points.
    EXPECT_EQ(normal_2(0), (Normal{0, 1, 0}));
    EXPECT_EQ(normal_1(2), (Normal{0, 0, -1}));
    EXPECT_EQ(normal_2(2), (Normal{0, 0, -1}));
}

TEST_F(CourseNorms, MarkFacesAreLeftAlone) {
    add_square();
    course.add_face({0, 1, 2, 3}, 16);
    // An ordinary face with four different corners would lose the 0x0200 and have the 7 at byte 24
    // overwritten by normal 1, so either change would show in the comparison.
    course.face(0).set_u8(0, 0xFF).set_u16(2, 0x0200).set_u32(24, 7);
    course.add_face({0, 1, 2, 0}, 16);
    course.load(*session);
    // 128 bytes are the two faces of 64 bytes each.
    const auto before = shared_table::read_bytes(session->course.faces, 0, 128).value();
    ASSERT_TRUE(store_norms(*session, *scene).ok());
    EXPECT_EQ(shared_table::read_bytes(session->course.faces, 0, 128).value(), before);
    EXPECT_EQ(scene->temporary, 0) << "nothing normalised";
}

TEST_F(CourseNorms, AFaceCountOfNoneIsRefused) {
    // Both ends are refused with the same text: no faces, and a count of 0x100000.
    for (std::uint32_t count : {0u, 0x100000u}) {
        session->course_header.write()->counts.face_count = count;
        EXPECT_EQ(store_norms(*session, *scene).error(), Error::bad_input(std::string(course::lit_count_bad)));
    }
}

class ClosingRun : public CourseNorms {
  protected:
    LoadProgress progress{0, 100, 0};
    // Refers to progress, which therefore has to be declared before it.
    LevelLoad load{*session, *scene, progress, nullptr, {}, {}, {}};
};

TEST_F(ClosingRun, TheFinishRoutineSkipsTheSplitsNotesAndBar) {
    test::StageLineBuilder line;
    line.add_straight(6, 0x10000).mark(0, 1).mark(2, 2);
    line.load(*session);
    // 33 is a marker that neither step would produce for this line, so finding it again proves the
    // step was skipped.
    session->split_record.write()->set_i32(sections::split_record::split_count, 33);
    session->stage_bar.write()->set_i32(stage_bar::part_count, 33);
    *session->finish_running.write() = 1;
    ASSERT_TRUE(norms(load).ok());
    EXPECT_EQ(session->split_record.read()->i32(sections::split_record::split_count), 33);
    EXPECT_EQ(session->stage_bar.read()->i32(stage_bar::part_count), 33);
    std::string log = game_log();
    EXPECT_EQ(log.find("initcheckpoints"), std::string::npos) << log;
    EXPECT_NE(log.find("MORVAINITEVERYTHING : store norms\r\nLOADLEVEL_INIT : finis"), std::string::npos) << log;

    *session->finish_running.write() = 0;
    ASSERT_TRUE(norms(load).ok());
    // The field holds the index of the last split, so 0 means one split, the face marked at
    // position 2.
    EXPECT_EQ(session->split_record.read()->i32(sections::split_record::split_count), 0);
    EXPECT_EQ(session->stage_bar.read()->i32(stage_bar::part_count), 1);
    log = game_log();
    for (std::string_view name : {"LOADLEVEL_INIT : initcheckpoints\r\nloadlevel : init pacenotes\r\n",
                                  "LOADLEVEL_INIT : initoverlay\r\nLOADLEVEL_INIT : finis\r\n"})
        EXPECT_NE(log.find(name), std::string::npos) << log;
}

TEST_F(ClosingRun, TheCrashMatrixTurnsTheCurrentCar) {
    {
        auto tables = session::write(session->engine_tables);
        // Entry c holds the sine of c / 4,096 of a turn; a quarter turn is entry 1,024, with the
        // value 1. The block ends the write handle before crash_matrix runs.
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            tables->set_f32(engine_tables::sine_table_offset + 4 * c, static_cast<float>(std::sin(M_PI * c / 2048.0)));
    }
    session->current_car.write()->set_u32(1832, 0x40000000);  // a quarter turn of heading
    crash_matrix(*session);
    auto car = session->current_car.read();
    // Read in rows of four floats from byte 152, words 2 and 8 are the two sine places of a turn
    // about the up axis, with opposite signs, and word 5 is the up axis on the diagonal.
    EXPECT_EQ(car->f32(152 + 4 * 2), -1.0f);
    EXPECT_EQ(car->f32(152 + 4 * 5), 1.0f) << "the up axis stays up";
    EXPECT_EQ(car->f32(152 + 4 * 8), 1.0f);
}

}  // namespace
}  // namespace zelk::race
