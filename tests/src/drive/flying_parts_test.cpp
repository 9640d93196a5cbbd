// Flying parts: the used race slots moved by their speed, pulled down, bounced off the ground
// at half their speed and spin, laid on their resting rows when slow, sent back over no ground,
// and a refused search ending the run with its slot's changes kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drive/drive_step.hpp"
#include "drive/flying_parts.hpp"
#include "race_fixture.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::drive {
namespace {

namespace rs = physics::race_slot;

struct FlyingParts : ::testing::Test {
    // Part p of car 1 in slot n at (x, y, z) with its speed.
    void throw_part(std::size_t n, std::uint32_t p, std::array<std::int32_t, 3> at, std::array<float, 3> speed) {
        physics::RaceSlot& slot = slots.slots[n];
        slot.set_u32(rs::part, p + 20 + 80);
        for (std::size_t i = 0; i < 3; ++i) {
            slot.set_i32(rs::position + 4 * i, at[i]);
            slot.set_f32(rs::speed + 4 * i, speed[i]);
            slot.set_f32(rs::orientation + 20 * i, 1.0f);  // the identity's diagonal
        }
        slot.set_f32(rs::orientation + 48, 9.0f);  // the translation row, never rested
        slot.set_u32(rs::face, 30 + static_cast<std::uint32_t>(n));
    }
    Status run() {
        FlyingPartsContext c;
        c.fall_acceleration = fall;
        c.turn_matrix = &turn;
        c.contact_matrix = &contact;
        c.search = [this](physics::GroundQuery& q, std::uint32_t mask) -> Result<bool> {
            searches.push_back({q.x, q.z, static_cast<std::int32_t>(q.hint_face), static_cast<std::int32_t>(mask)});
            if (refuse_at == searches.size()) return Error::bad_input("a refused search");
            q.face = ground_face;
            q.height = ground_height;
            return ground_face != -1;
        };
        return move_flying_parts(slots, c);
    }
    std::int32_t i32(std::size_t n, std::size_t at) const { return slots.slots[n].i32(at); }
    float f32(std::size_t n, std::size_t at) const { return slots.slots[n].f32(at); }

    physics::RaceSlots slots;
    x87::Matrix4 turn{}, contact{};
    float fall = 0.0f;
    std::int32_t ground_face = 3, ground_height = 0;
    std::size_t refuse_at = 0;
    std::vector<std::array<std::int32_t, 4>> searches;
};

TEST_F(FlyingParts, MovesFallsAndSearchesFromItsLastFace) {
    fall = 10.0f;
    throw_part(2, 12, {1000, 5000, -1000}, {1.0f, 0.0f, 2.0f});
    throw_part(5, 13, {0, 5000, 0}, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(run());
    EXPECT_EQ(slots.active, 2u);
    EXPECT_EQ(i32(2, rs::position), 1000 + 655);
    EXPECT_EQ(i32(2, rs::position + 4), 5000);
    EXPECT_EQ(i32(2, rs::position + 8), -1000 + 1311);
    EXPECT_FLOAT_EQ(f32(2, rs::speed + 4), -0.1f);
    EXPECT_EQ(slots.slots[2].u32(rs::face), 3u);
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0], (std::array<std::int32_t, 4>{1655, 311, 32, 128}));
    EXPECT_EQ(searches[1][2], 35);
    EXPECT_EQ(slots.saved_place, (std::array<std::int32_t, 3>{0, 5000, 0}));
    EXPECT_EQ(slots.slots[0].u32(rs::part), 0u);  // free slots stay free
}

TEST_F(FlyingParts, BouncesAtHalfSpeedAndRestsWhenSlow) {
    slots.resting_rows[0].fill(0.25f);
    slots.resting_rows[1].fill(0.75f);
    struct Case {
        std::uint32_t part;
        float speed_y;
        float rows;  // 1: kept
    };
    // The part reaches the ground within the step (ground 100 above its place).
    const std::vector<Case> cases{{6, -3.0f, 1.0f}, {6, -1.5f, 0.25f}, {5, -1.0f, 0.25f}, {8, -1.98f, 0.25f},
                                  {9, -1.5f, 0.75f}, {12, -1.99f, 0.75f}, {4, 0.0f, 0.75f}};
    for (const Case& c : cases) {
        slots = {};
        slots.resting_rows[0].fill(0.25f);
        slots.resting_rows[1].fill(0.75f);
        throw_part(0, c.part, {0, 0, 0}, {4.0f, c.speed_y, -2.0f});
        slots.slots[0].set_f32(rs::spin, 1.0f);
        ground_height = 100;
        ASSERT_TRUE(run());
        EXPECT_EQ(i32(0, rs::position + 4), 100);
        EXPECT_EQ(f32(0, rs::speed), 2.0f);
        EXPECT_EQ(f32(0, rs::speed + 4), -c.speed_y * 0.5f) << c.part;
        EXPECT_EQ(f32(0, rs::speed + 8), -1.0f);
        EXPECT_EQ(f32(0, rs::spin), -0.5f);
        if (c.rows == 1.0f) {
            EXPECT_NEAR(f32(0, rs::orientation), 1.0f, 1e-6) << c.part << " " << c.speed_y;
        } else {
            for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(f32(0, rs::orientation + 4 * i), c.rows) << c.part;
        }
        EXPECT_EQ(f32(0, rs::orientation + 48), 9.0f);
    }
}

TEST_F(FlyingParts, OverNoGroundAPartGoesBackAndStops) {
    throw_part(1, 6, {700, 800, 900}, {50.0f, 20.0f, -50.0f});
    slots.slots[1].set_f32(rs::spin + 4, 3.0f);
    ground_face = -1;
    ASSERT_TRUE(run());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(i32(1, rs::position + 4 * i), (std::array{700, 800, 900}[i]));
        EXPECT_EQ(f32(1, rs::speed + 4 * i), 0.0f);
        EXPECT_EQ(f32(1, rs::spin + 4 * i), 0.0f);
    }
    EXPECT_EQ(slots.slots[1].u32(rs::face), 31u);  // the hint stays
}

TEST_F(FlyingParts, ASpinTurnsThePartAndIsKeptAsTheStepsTurn) {
    throw_part(0, 6, {0, 1000, 0}, {0.0f, 0.0f, 0.0f});
    throw_part(1, 7, {0, 1000, 0}, {0.0f, 0.0f, 0.0f});
    slots.slots[0].set_f32(rs::spin + 4, 157.07964f);  // a quarter turn in the step about y
    ASSERT_TRUE(run());
    EXPECT_NEAR(f32(0, rs::spin_size), 157.07964f, 1e-3);
    EXPECT_EQ(f32(1, rs::spin_size), 0.0f);
    // The second part has no spin: the kept turn is still the first part's.
    EXPECT_NEAR(std::fabs(turn.at(0, 2)), 1.0f, 1e-5);
    EXPECT_NEAR(std::fabs(f32(0, rs::orientation + 8)), 1.0f, 1e-5);
    EXPECT_NEAR(f32(0, rs::orientation), 0.0f, 1e-5);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(contact.m[i], f32(0, rs::orientation + 4 * i)) << i;
    EXPECT_EQ(f32(1, rs::orientation), 1.0f);
}

TEST_F(FlyingParts, ARefusedSearchKeepsItsSlotsChangesAndEndsTheRun) {
    for (std::size_t n : {0u, 1u, 2u}) throw_part(n, 6, {0, 1000, 0}, {1.0f, 0.0f, 0.0f});
    refuse_at = 2;
    const Status s = run();
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().text, "a refused search");
    EXPECT_EQ(i32(0, rs::position), 655);
    EXPECT_EQ(i32(1, rs::position), 655);  // moved, then written back
    EXPECT_EQ(slots.slots[1].u32(rs::face), 31u);
    EXPECT_EQ(i32(2, rs::position), 0);
    EXPECT_EQ(slots.active, 2u);
}

// The drive step's run on the race: a wobbling post of the Session's course and a part falling
// onto a flat quad 1,000 units up.
TEST(LitFacesStep, TheDriveStepMovesTheCoursesFacesAndTheRaceSlots) {
    test::RaceFixture race;
    test::CourseTablesBuilder course;
    const std::uint32_t a = course.add_point(0, 1000, 0), b = course.add_point(0, 1000, 0x1FFFFF);
    const std::uint32_t c = course.add_point(0x1FFFFF, 1000, 0), d = course.add_point(0x1FFFFF, 1000, 0x1FFFFF);
    const std::uint32_t ground = course.add_face({a, b, c, d});
    const std::uint32_t post = course.add_face({a, a, a, a});
    course.face(post).set_u8(1, 7);  // its object kind
    course.face(post).set_u8(17, 1);
    course.add_cell(0, ground, ground);
    course.load(race.session());
    race.race.contact_classes[7] = 1;
    ASSERT_TRUE(sections::append_lit_face(*race.session().lit_faces.write(), post));
    physics::RaceSlot& slot = race.race.race_slots.slots[0];
    slot.set_u32(rs::part, 106);
    slot.set_i32(rs::position, 5000);
    slot.set_i32(rs::position + 4, 1500);
    slot.set_i32(rs::position + 8, 5000);
    slot.set_f32(rs::speed + 4, -100.0f);
    slot.set_u32(rs::face, ground);

    ASSERT_TRUE(replay_check(race.context));
    const auto tip = shared_table::read_bytes(race.session().course.faces, post * 64 + 17, 3);
    ASSERT_TRUE(tip && *tip);
    EXPECT_EQ((**tip)[0], 2);                             // the touch byte
    EXPECT_EQ(static_cast<std::int8_t>((**tip)[2]), -3);  // wobble entry 2
    EXPECT_EQ(slot.i32(rs::position + 4), 1000);
    EXPECT_NEAR(slot.f32(rs::speed + 4), 50.0f, 0.1f);  // half the speed it fell at
    EXPECT_EQ(race.race.race_slots.active, 1u);
    EXPECT_EQ(*race.race.ground.mask.read(), flying_part_mask);
}

}  // namespace
}  // namespace zelk::drive
