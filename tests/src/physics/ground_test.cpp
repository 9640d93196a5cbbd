/*
 * Lays small hand-made courses and searches them for the face under a plan point. Each test adds
 * points, faces and a cell to the builder, loads them into the Session, then calls search(), which
 * fills a fresh query and runs the ground search. The answer comes back in the same query record,
 * and found() returns a copy of it. The cases cover triangle choice, weights and height, faces
 * without area, the hint, negative coordinates, the mask and refused reads.
 */
#include "physics/ground.hpp"

#include <gtest/gtest.h>

#include "zelk/test/course_tables.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk {
namespace {

using physics::GroundQuery;

// One quad in cell 0: V1 (0, 0) y 0, V2 (0, 1000) y 100, V3 (1000, 0) y 200, V4 (1000, 1000)
// y 300, its diagonal V2-V3; more faces as a case needs them.
class Ground : public ::testing::Test {
  protected:
    void SetUp() override {
        // The height is the middle argument, so v2 below is x 0, height 100, z 1000.
        v1 = course.add_point(0, 0, 0);
        v2 = course.add_point(0, 100, 1000);
        v3 = course.add_point(1000, 200, 0);
        v4 = course.add_point(1000, 300, 1000);
        quad = course.add_face({v1, v2, v3, v4});
    }
    // The default hint names no face of these courses, which sends the search through the cell.
    Result<bool> search(std::int32_t x, std::int32_t z, std::uint32_t hint = 0xFFFFFFFFu) {
        {
            // The query is cleared each time so that no answer of the last search can pass for a
            // new one. The inner block ends this write borrow before ground_search takes the query
            // itself.
            auto q = query.write();
            *q = GroundQuery{};
            q->x = x, q->z = z, q->hint_face = hint;
        }
        return physics::ground_search(mask, query, *session);
    }
    GroundQuery found() { return *query.read(); }

    std::unique_ptr<Session> session = session::build_session();
    test::CourseTablesBuilder course;
    InlineSection<std::uint32_t> mask;
    InlineSection<GroundQuery> query;
    std::uint32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0, quad = 0;
};

TEST_F(Ground, TheQuadsTrianglesHoldTheirPoints) {
    course.add_cell(0, quad, quad);
    course.load(*session);
    struct Case {
        std::int32_t x, z;
        bool found;
        std::uint8_t second_half;
    };
    // The diagonal is x + z = 1000. The point (500, 500) lies on it and goes to the first
    // triangle, while (900, 900) sums to 1800 and goes to the second. The outer edges belong to
    // the quad, so x 1000 is found and x 1001 is not.
    const Case cases[] = {
        {500, 500, true, 0},   // on the diagonal: the first triangle
        {0, 300, true, 0},     // on an outer edge: inside
        {900, 900, true, 1},   // beyond the diagonal
        {1000, 1000, true, 1},
        {1001, 500, false, 0},
        {-1, 500, false, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(search(c.x, c.z).ok());
        const GroundQuery q = found();
        EXPECT_EQ(q.found, c.found ? 1 : 0) << c.x << "," << c.z;
        EXPECT_EQ(q.face, c.found ? 0 : -1) << c.x << "," << c.z;
        if (c.found) {
            EXPECT_EQ(q.second_half, c.second_half) << c.x << "," << c.z;
        }
    }
    ASSERT_TRUE(search(900, 900).ok());
    EXPECT_EQ(found().corners, (std::array<std::uint32_t, 3>{v4, v3, v2}));
}

TEST_F(Ground, WeightsAndHeight) {
    course.add_cell(0, quad, quad);
    course.load(*session);
    ASSERT_TRUE(search(250, 250).value());
    const GroundQuery q = found();
    EXPECT_EQ(q.weight_b, 0.25f);
    EXPECT_EQ(q.weight_c, 0.25f);
    EXPECT_EQ(q.scaled_weight_b, 16384);
    EXPECT_EQ(q.scaled_weight_c, 16384);
    // The height is V1's 0 plus 0.25 of the rise to V2 and 0.25 of the rise to V3: 25 + 50 = 75.
    // The scaled weights are the same shares times 65536.
    EXPECT_EQ(q.height, 75);
    EXPECT_EQ(q.a, (race::scene_points::Point{0, 0, 0}));
}

TEST_F(Ground, DegenerateFaces) {
    // Shares v1's x and z and differs in height alone, so the edge between them has no length in
    // plan.
    const std::uint32_t same = course.add_point(0, 5, 0);
    const std::uint32_t mid = course.add_point(500, 0, 500);
    const std::uint32_t far = course.add_point(1000, 0, 1000);
    const std::uint32_t collinear = course.add_triangle(v1, mid, far);
    course.add_cell(0, collinear, collinear);
    course.load(*session);

    FirstErrorSlot slot;
    race::scene_points::PointOverlay overlay;
    physics::GroundView view{session->course, overlay};
    EXPECT_EQ(physics::edge_side(slot, view, 10, 10, v1, same), 2);  // corners that coincide in plan

    ASSERT_TRUE(search(250, 250).value());
    // The three corners lie on one line, so the triangle has no plan area to divide by. The face
    // is still found, and the weights hold 0x80000000, the x86 result for a float that does not
    // fit an integer.
    EXPECT_EQ(found().scaled_weight_b, static_cast<std::int32_t>(0x80000000));
    EXPECT_EQ(found().scaled_weight_c, static_cast<std::int32_t>(0x80000000));
}

TEST_F(Ground, AHintHoldingThePointVisitsNoCell) {
    course.add_cell(0, 0, 7);  // names faces past the count: visiting the cell is refused
    course.load(*session);
    const auto refused = search(100, 100);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a record's faces past g_courseFaceCount");
    ASSERT_TRUE(search(100, 100, quad).value());
    EXPECT_EQ(found().face, 0);
}

TEST_F(Ground, NegativeCoordinatesWrapIntoTheirCell) {
    const std::uint32_t a = course.add_point(-1000, 0, 0);
    const std::uint32_t b = course.add_point(-1000, 0, 1000);
    const std::uint32_t c = course.add_point(-1, 0, 0);
    const std::uint32_t west = course.add_triangle(a, b, c);
    course.add_cell(0x7FF, west, west);  // x >> 21 of x + 2^32
    course.load(*session);
    // As an unsigned word -500 is 0xFFFFFE0C, and its top eleven bits give 0x7FF, the cell added
    // above.
    ASSERT_TRUE(search(-500, 100).value());
    EXPECT_EQ(found().face, static_cast<std::int32_t>(west));
}

TEST_F(Ground, MaskedFacesAndRefusedPointReads) {
    course.face(quad).set_u16(2, 128);
    const std::uint32_t broken = course.add_face({v1, 99, v3, v3});
    course.add_cell(0, quad, broken);
    course.load(*session);
    *mask.write() = 128;
    test::ProgramLines lines;
    // The quad holds (100, 100) and comes first in the cell, so reaching the broken face, whose
    // corner 99 does not exist, proves that the mask skipped the quad.
    const auto refused = search(100, 100);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a read outside the scene points");
    EXPECT_NE(lines.last().find("from physics::ground"), std::string::npos);
    EXPECT_EQ(mask.flag(), 0);  // both borrows let go
}

}  // namespace
}  // namespace zelk
