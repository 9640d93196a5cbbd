// The pass's contact tests against the course on two faces side by side (face A from x 0 to X,
// face B from X to 2X, both wound as the course files wind them): a point crossing between
// them over a wall, faces that hold both wall sides without a crossing, a point off the course
// over an edge, and the body on and under the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/wall_contacts.hpp"
#include "scene/engine_tables_fill.hpp"
#include "physics_fixture.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;
namespace cr = sections::crash_record;

constexpr std::int32_t X = 0x400000;
constexpr std::uint32_t wall_squeeze = 0x3E99999Au;  // 0.3f

class WallContacts : public PhysicsTest {
  protected:
    void build(std::uint16_t flags_a, std::uint16_t flags_b) {
        level_car();
        scene::build_engine_tables(session());  // the sine table
        const std::uint32_t a = course_.add_point(0, 0, 0), b = course_.add_point(X, 0, 0),
                            c = course_.add_point(0, 0, X), d = course_.add_point(X, 0, X),
                            e = course_.add_point(2 * X, 0, 0), f = course_.add_point(2 * X, 0, X);
        face_a_ = course_.add_face({a, c, b, d}, 0, flags_a);
        face_b_ = course_.add_face({b, d, e, f}, 0, flags_b);
        course_.add_cell(0, face_a_, face_b_);
        course_.load(session());
        car([&](CarImage car) {
            car.set_u32(car::probe_count, 8);
            for (std::size_t i = 0; i < 64; ++i) car.set_u32(car::kept_probe_faces + 4 * i, face_a_);
            car.set_f32(car::velocity, 1.0f);
            car.set_i32(car::position, 5000);
            car.set_u32(car::squeeze, wall_squeeze);
        });
        work([](CarWork& w) {
            w.record.set_i32(record::kept_position, 1000);
            w.record.put_bytes(record::kept_orientation, w.car.bytes(car::orientation, 64));
        });
        auto probes = session().probe_record.write();
        for (std::size_t i = 0; i < 64; ++i) {
            probes->set_u32(pr::kept_list + 4 * i, face_a_);
            probes->set_i32(pr::depth + 4 * i, 9000);
        }
    }
    void point_on(std::uint32_t point, std::uint32_t face) {
        car([&](CarImage car) { car.set_u32(car::kept_probe_faces + 4 * point, face); });
    }
    Status run(Status (*test)(StepContext&)) {
        StepContext context{session(), caller_, default_parts()};
        return test(context);
    }
    std::uint32_t put_backs() {
        return work([](CarWork& w) { return w.record.u32(record::put_back_count); });
    }
    float wheel_push(std::size_t entry, std::size_t axis) {
        return work([&](CarWork& w) { return w.record.f32(record::wheel_record(entry) + 4 * axis); });
    }
    std::array<float, 3> crash_normal() {
        auto crash = session().crash_record.read();
        return {crash->f32(cr::normal), crash->f32(cr::normal + 4), crash->f32(cr::normal + 8)};
    }

    test::CourseTablesBuilder course_;
    std::uint32_t face_a_ = 0, face_b_ = 0;
    CallerContext caller_;
};

TEST_F(WallContacts, APointCrossingBetweenTheTwoSidesOfAWallIsPutBack) {
    build(wall_side_a, wall_side_b);
    point_on(3, face_b_);
    ASSERT_TRUE(run(wall_contacts).ok());
    EXPECT_EQ(put_backs(), 1u);
    work([](CarWork& w) {
        EXPECT_EQ(w.car.i32(car::position), 1000);
        EXPECT_EQ(w.car.u8(car::touched), 1);
        EXPECT_EQ(w.car.i32(car::hit_timer), 50);
    });
    // The shared edge runs from (X, X) to (X, 0): its plan normal points back along -x.
    const auto n = crash_normal();
    EXPECT_NEAR(n[0], -1.0f, 1e-3f);
    EXPECT_EQ(n[1], 0.0f);
    EXPECT_NEAR(n[2], 0.0f, 2e-3f);
    EXPECT_LT(wheel_push(4, 0), 0.0f);  // entry 4 pushes the car back
}

// The hit timer a wall or edge contact sets lies outside the pace-note signs and car events.
TEST_F(WallContacts, AContactsHitTimerLeavesTheSignsAndCarEventsAlone) {
    build(wall_side_a, wall_side_b);
    point_on(3, face_b_);
    mark_signs_and_events();
    ASSERT_TRUE(run(wall_contacts).ok());
    ASSERT_EQ(put_backs(), 1u);
    work([](CarWork& w) { EXPECT_EQ(w.car.i32(car::hit_timer), 50); });
    EXPECT_EQ(changed_signs_and_events(), std::vector<std::size_t>{});
}

TEST_F(WallContacts, FacesOfOneWallSideOrWithoutWallsMakeNoContact) {
    for (auto [a, b] : {std::pair<std::uint16_t, std::uint16_t>{wall_side_a, wall_side_a}, {0, 0}, {0x400, 0}}) {
        course_ = {};
        build(a, b);
        point_on(3, face_b_);
        ASSERT_TRUE(run(wall_contacts).ok());
        EXPECT_EQ(put_backs(), 0u) << a << " " << b;
    }
}

TEST_F(WallContacts, BothWallSidesUnderTheCarWithoutACrossingPushItAgainstItsMotion) {
    build(wall_side_a, wall_side_b);
    // Point 3 is on B and was on B before the move too. The put-back probes the ground again, so
    // each run sets it there afresh.
    auto on_b_before_and_after = [&] {
        point_on(3, face_b_);
        session().probe_record.write()->set_u32(pr::kept_list + 4 * 3, face_b_);
    };
    on_b_before_and_after();
    ASSERT_TRUE(run(wall_contacts).ok());
    EXPECT_EQ(put_backs(), 1u);
    const auto direction = *session().contact_direction.read();
    EXPECT_EQ(direction[0], -1.0f);
    EXPECT_EQ(direction[1], 0.0f);
    EXPECT_EQ(crash_normal()[0], -1.0f);

    // A car at rest is pushed with a zero direction.
    work([](CarWork& w) { w.car.set_f32(car::velocity, 0.0f); });
    on_b_before_and_after();
    ASSERT_TRUE(run(wall_contacts).ok());
    EXPECT_EQ(crash_normal(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(WallContacts, APointOffTheCourseMeetsTheEdgeItCrossed) {
    build(0, 0);
    auto off_course = [&](std::int32_t kx, std::int32_t px) {
        auto probes = session().probe_record.write();
        probes->set_u32(pr::off_course_flag, 1);
        probes->set_u32(pr::off_course_point, 5);
        probes->set_i32(pr::kept_x + 4 * 5, kx);
        probes->set_i32(pr::kept_z + 4 * 5, X / 2);
        probes->set_i32(pr::place + 4 * 5, px);
        probes->set_i32(pr::place + 4 * (128 + 5), X / 2);
        probes->set_u32(pr::kept_faces + 4 * 5, face_a_);
        probes->set_u8(pr::on_ground + 5, 0);  // as the probing leaves a point without ground
    };
    off_course(X / 2, -X / 2);  // out over the edge at x = 0, which runs from (0, 0) to (0, X)
    ASSERT_TRUE(run(crossed_edge).ok());
    auto n = crash_normal();
    EXPECT_NEAR(n[0], 1.0f, 1e-3f);
    EXPECT_NEAR(n[2], 0.0f, 2e-3f);
    EXPECT_EQ(put_backs(), 1u);
    EXPECT_GT(wheel_push(1, 0), 0.0f);  // entry 1, back onto the face
    work([](CarWork& w) { EXPECT_EQ(w.car.i32(car::hit_timer), 50); });

    off_course(X / 2, X / 2);  // a path along no edge: the edge V3 to V1, (X, 0) to (0, 0)
    ASSERT_TRUE(run(crossed_edge).ok());
    n = crash_normal();
    EXPECT_NEAR(n[0], 0.0f, 2e-3f);
    EXPECT_NEAR(n[2], 1.0f, 1e-3f);

    // A point that reads as standing on the ground after the put-back crossed no edge: refused
    // before any contact is made.
    off_course(X / 2, -X / 2);
    session().probe_record.write()->set_u8(pr::on_ground + 5, 1);
    const std::uint32_t before = put_backs();
    work([](CarWork& w) { w.car.set_i32(car::hit_timer, 0); });
    const Status grounded = run(crossed_edge);
    ASSERT_FALSE(grounded.ok());
    EXPECT_EQ(grounded.error().text, no_edge_crossed);
    EXPECT_EQ(put_backs(), before + 1);
    work([](CarWork& w) { EXPECT_EQ(w.car.i32(car::hit_timer), 0); });

    {  // the put-back probed the ground again: the point is set off the course afresh
        auto probes = session().probe_record.write();
        probes->set_u32(pr::off_course_flag, 1);
        probes->set_u32(pr::off_course_point, 64);
    }
    const Status refused = run(crossed_edge);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a probe point past 0x3F (the tables' room)");
}

TEST_F(WallContacts, TheBodyTouchesTheGroundBelow4096WithItsWheelsOffAndIsPutBackBelowZero) {
    build(0, 0);
    {  // the face's normal, both halves: up
        std::uint32_t up = 0x3F800000u;
        std::array<std::uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &up, 4);
        for (std::uint32_t word : {12u, 13u})
            ASSERT_TRUE(shared_table::write_course_bytes(session().course, session().course.faces,
                                                         course::face_size * face_a_ + 4 * word, bytes)
                            .ok());
    }
    struct Case {
        std::int32_t depth;
        bool wheels_off;
        bool hit;
        std::uint32_t put_backs;
    };
    const Case cases[] = {{4096, true, false, 0}, {4095, false, false, 0}, {4095, true, true, 0}, {-1, false, true, 1}};
    for (const Case& c : cases) {
        work([&](CarWork& w) {
            w.record.set_u32(record::put_back_count, 0);
            w.record.fill(record::second_crash_record, 7 * 24, 0);
            w.car.set_u8(car::all_wheels_off, c.wheels_off ? 1 : 0);
            w.car.set_f32(car::velocity + 4, -1.0f);
        });
        {
            auto probes = session().probe_record.write();
            probes->set_i32(pr::depth + 4 * 6, c.depth);
        }
        ASSERT_TRUE(run(ground_contact).ok()) << c.depth;
        EXPECT_EQ(session().crash_record.read()->u8(cr::hitbody), c.hit ? 1 : 0) << c.depth;
        EXPECT_EQ(wheel_push(2, 1) > 0.0f, c.hit) << c.depth;
        EXPECT_EQ(put_backs(), c.put_backs) << c.depth;
    }
}

}  // namespace
}  // namespace zelk::physics::testing
