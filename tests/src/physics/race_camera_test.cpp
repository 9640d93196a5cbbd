// The race camera over a flat synthetic ground: the timed switch and its shares, the shake of the
// chase modes, the low switch near the ground, the refusals of the trackside tables and of the
// camera modes, the blend at share 0, and the camera kept over and clear of the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/contact_layout.hpp"
#include "physics/course/camera_ground.hpp"
#include "physics/course/race_camera.hpp"
#include "physics/course/race_camera_session.hpp"
#include "physics/ground_probes.hpp"
#include "physics/layout.hpp"
#include "physics_fixture.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/game_data_tables.hpp"

namespace zelk::physics {
namespace {

namespace cc = camera_car;
namespace cb = camera_block;

// The view drawing reads the camera through the car snapshots: the fields the camera writes must
// be the car words the snapshots copy.
TEST(RaceCameraLayout, TheSnapshotsCopyTheCamerasOwnWords) {
    const struct {
        std::string_view field;
        std::size_t car_at;
    } cases[] = {{"camera_view", cc::camera_view}, {"camera_switch_share", cc::switch_share}};
    for (const auto& c : cases) {
        // Without this flag a field missing from the snapshot list would pass, as the inner
        // comparison would not run.
        bool found = false;
        for (const auto& field : race::frame_view::snapshot_fields)
            if (field.name == c.field) {
                found = true;
                EXPECT_EQ(field.car_at, c.car_at) << c.field;
            }
        EXPECT_TRUE(found) << c.field;
    }
    EXPECT_EQ(car::camera_extra, cc::switch_share) << "the landing clears the switch share";
}

// Far below height 0, so a camera left at height 0 stands well clear of the ground.
constexpr std::int32_t ground_height = -1000000;

// Runs the race camera without a Session. The course tables, the ground search and the turn are
// small functions, the records are plain members, and step() runs one update on car_. Tests change
// a member or the car's words and step again.
class RaceCameraTest : public ::testing::Test {
  protected:
    RaceCameraTest()
        : context_{words_, work_, settings_, cb::Image(block_), course_view_, car_point_} {
        // These give round numbers for the trackside tests, where height is the look distance over
        // 64, times 8.
        block_.set_f32(cb::least_zoom, 128.0f);
        block_.set_f32(cb::height_scale, 8.0f);
        block_.set_f32(cb::height_distance, 64.0f);
        block_.put_bytes(blocks::view_head_size, initial_data::game_data_tables().view_records.all());
        // One entry for each car kind from 0 to 33, so kind 34 is the first one refused.
        models_.resize(34);
        context_.car_models = models_;
        // Every checkpoint names camera 3 until a test changes an entry.
        for (auto& list : nearest_) list.assign(nearest_camera_entries, 3);
        context_.nearest = [this](std::size_t list, std::uint32_t n) { return nearest_[list].at(n); };
        context_.camera_record = [](std::size_t, std::uint32_t i) { return i < camera_list_entries ? 9u : 0u; };
        // One unit is 65536, so every trackside camera stands ten units along z from the car at
        // the origin.
        context_.course_point = [](std::uint32_t) { return std::array<std::int32_t, 3>{0, 0, 65536 * 10}; };
        context_.checkpoint_record = [](std::uint32_t n) { return n; };
        // Calls over through the fixture, so a test can replace it later and the next search
        // follows the new ground.
        context_.search = [this](std::int32_t x, std::int32_t z, std::uint32_t) -> Result<CameraGround> {
            if (!over(x, z)) return CameraGround{};
            return CameraGround{true, 1, ground_height};
        };
        // A full turn is 2^32, which makes 0x80000000 a half turn and lets angles wrap by plain
        // overflow.
        context_.turn = [](float pair[2], std::uint32_t angle) {
            const double t = angle * (2.0 * std::numbers::pi / 4294967296.0);
            const float a = pair[0], b = pair[1];
            pair[0] = static_cast<float>(a * std::cos(t) - b * std::sin(t));
            pair[1] = static_cast<float>(a * std::sin(t) + b * std::cos(t));
        };
        // Steps of 20 bytes follow the diagonal of a matrix with four floats to a row, which gives
        // the identity.
        for (std::size_t k = 0; k < 3; ++k) car().set_f32(cc::orientation + 20 * k, 1.0f);
        car().set_f32(cc::low_switch_value, 1.0f);
    }
    CarImage car() { return CarImage(car_); }
    Status step() { return update_camera(context_, car()); }

    RaceCameraWords words_;
    CameraWork work_;
    CameraSettings settings_;
    Image<blocks::ViewBlock::size> block_;
    CourseViewCamera course_view_;
    std::array<std::int32_t, 3> car_point_{};
    std::vector<std::array<std::uint32_t, 11>> models_;
    std::array<std::vector<std::uint32_t>, 2> nearest_;  // the checkpoint tables' nearest cameras
    Image<blocks::car_size> car_;
    std::function<bool(std::int32_t, std::int32_t)> over = [](std::int32_t, std::int32_t) { return true; };
    // Declared after the members it is built from, because members are constructed in declaration
    // order and cb::Image(block_) needs block_ to exist.
    CameraContext context_;
};

TEST_F(RaceCameraTest, TimedSwitchGivesTenthsThenTakesTheNextView) {
    // View 5 is taken as it is, while 7 lies past the last view a switch may end on and falls back
    // to 0.
    for (const std::uint32_t next : {5u, 7u}) {
        car().set_u32(cc::camera_view, 0);
        car().set_u32(cc::next_view, next);
        car().set_u8(cc::switching, 1);
        car().set_i32(cc::switch_start, 100);
        car().set_i32(cc::switch_length, 10);
        for (std::int32_t clock = 100; clock < 110; ++clock) {
            car().set_i32(cc::step_clock, clock);
            ASSERT_TRUE(step());
            // At clock 103 the share is 3 / 10. The quotient is taken in double and then rounded
            // to float, and the comparison is exact.
            EXPECT_EQ(car().f32(cc::switch_share), static_cast<float>((clock - 100) / 10.0)) << clock;
            EXPECT_EQ(car().u32(cc::camera_view), 0u);
        }
        // Start 100 plus length 10: the switch ends on this step, and the share does not reach 1
        // before it.
        car().set_i32(cc::step_clock, 110);
        ASSERT_TRUE(step());
        EXPECT_EQ(car().u8(cc::switching), 0);
        EXPECT_EQ(car().u32(cc::camera_view), next > 6 ? 0u : next);
        EXPECT_EQ(car().i32(cc::after_switch_count), 8);
    }
}

TEST_F(RaceCameraTest, ShakeStaysSmallAndOnlyInTheChaseModes) {
    struct Case {
        std::uint32_t view;
        float source;
        std::uint8_t off;
        float amount;
    };
    // The amount is a twentieth of the source held within 0.02 either way: 0.2 gives 0.01, while
    // 1.0 would give 0.05 and is cut to 0.02. Views 0 and 4 and the off flag give none.
    for (const Case k : {Case{2, 1.0f, 0, 0.02f}, Case{1, -5.0f, 0, -0.02f}, Case{3, 0.2f, 0, 0.01f},
                         Case{0, 1.0f, 0, 0.0f}, Case{4, 1.0f, 0, 0.0f}, Case{2, 1.0f, 1, 0.0f}}) {
        // Put back for each case, so that a changed seed after the step means this case drew a
        // random number.
        words_.seed = 0x12345678u;
        car().set_u32(cc::camera_view, k.view);
        car().set_u32(cc::next_view, k.view);
        car().set_f32(cc::shake_source, k.source);
        car().set_u8(cc::shake_off, k.off);
        ASSERT_TRUE(step());
        EXPECT_FLOAT_EQ(words_.shake_amount, k.amount) << k.view;
        EXPECT_EQ(words_.displacement[1], words_.shake_amount);
        EXPECT_LE(std::abs(words_.shake_offset), 0.02f * 3.0f);
        EXPECT_EQ(words_.seed != 0x12345678u, k.amount != 0.0f) << "the seed steps only with a shake";
    }
}

TEST_F(RaceCameraTest, LowSwitchFiresBelow2048AboveTheGround) {
    struct Case {
        std::uint32_t view;
        std::int32_t above;
        bool fires;
    };
    // 2047 and 2048 stand on either side of the limit. View 2 does not fire even at 10, so the
    // view matters as well as the height.
    for (const Case k : {Case{0, 2047, true}, Case{1, 2047, true}, Case{0, 2048, false}, Case{2, 10, false}}) {
        car().set_u32(cc::camera_view, k.view);
        car().set_u32(cc::next_view, k.view);
        // A case that fires leaves the car switching, which would spoil the next one.
        car().set_u8(cc::switching, 0);
        car().set_f32(cc::low_switch_value, -1.0f);
        car().set_i32(cc::camera_position + 4, ground_height + k.above);
        car().set_i32(cc::step_clock, 40);
        ASSERT_TRUE(step());
        EXPECT_EQ(car().u8(cc::switching) == 1, k.fires) << k.above;
        if (k.fires) {
            EXPECT_EQ(car().u32(cc::next_view), 4u);
            // The view is stored plus one, so that 0 can mean that there is nothing to return to
            // even when the switch began in view 0.
            EXPECT_EQ(car().u32(cc::low_return_view), k.view + 1);
            EXPECT_EQ(car().i32(cc::switch_start), 40);
            EXPECT_EQ(car().i32(cc::switch_length), 10);
        }
    }
}

TEST_F(RaceCameraTest, LandingUndoesTheLowSwitch) {
    car().set_u32(cc::camera_view, 1);
    car().set_u32(cc::next_view, 1);
    car().set_f32(cc::low_switch_value, -1.0f);
    car().set_i32(cc::camera_position + 4, ground_height + 100);
    ASSERT_TRUE(step());
    ASSERT_EQ(car().u32(cc::next_view), 4u);
    car().set_u32(car::squeeze, 1);  // a wheel presses again
    // Differs from the clock of the first switch, so the start checked below must come from the
    // landing.
    car().set_i32(cc::step_clock, 77);
    restore_landing_camera(car());
    // The first step stored 2 for view 1. Landing takes the one off again, clears the word and
    // starts a new timed switch.
    EXPECT_EQ(car().u32(cc::next_view), 1u);
    EXPECT_EQ(car().u32(cc::low_return_view), 0u);
    EXPECT_EQ(car().u8(cc::switching), 1);
    EXPECT_EQ(car().i32(cc::switch_start), 77);
    EXPECT_EQ(car().i32(cc::switch_length), 10);
}

TEST_F(RaceCameraTest, RefusalsOfTheTablesAndTheModes) {
    struct Case {
        std::uint32_t view, next, checkpoint, kind;
        std::string_view refusal;  // empty: accepted
    };
    // The pairs sit on the limits: checkpoint 5145 and mode 51 are the last accepted, 5146 and 52
    // the first refused. Mode 52 is refused both as the current view and as the next one.
    for (const Case k : {Case{7, 7, 5145, 0, ""}, Case{7, 7, 5146, 0, checkpoint_past_cameras},
                         Case{0, 51, 0, 0, ""}, Case{0, 52, 0, 0, camera_mode_past},
                         Case{52, 0, 0, 0, camera_mode_past}, Case{0, 0, 0, 34, car_kind_past}}) {
        car().set_u32(cc::camera_view, k.view);
        car().set_u32(cc::next_view, k.next);
        car().set_u32(cc::checkpoint, k.checkpoint);
        car().set_u32(cc::car_kind, k.kind);
        Status status = step();
        if (k.refusal.empty()) {
            EXPECT_TRUE(status) << k.view << " " << k.next;
        } else {
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error().text, k.refusal);
        }
    }
    // checkpoint_record returns its argument, so checkpoint 5 reads this entry, and 1024 is
    // refused as past the camera list.
    nearest_[0][5] = 1024;
    // The last case left kind 34, which would bring a refusal of its own.
    car().set_u32(cc::car_kind, 0);
    car().set_u32(cc::camera_view, 7);
    car().set_u32(cc::checkpoint, 5);
    Status past = step();
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, camera_past_list);
}

TEST_F(RaceCameraTest, TracksideCameraLooksAtTheCarFromItsPoint) {
    car().set_u32(cc::camera_view, 8);  // distance zoom, no height
    ASSERT_TRUE(step());
    EXPECT_EQ(car().i32(cc::camera_position + 4), 0);
    EXPECT_EQ(car().i32(cc::camera_position + 8), 65536 * 10);
    EXPECT_FLOAT_EQ(block_.f32(cb::look_distance), 10.0f);
    // The car lies straight behind the camera point: a half turn, to the angle factor's precision.
    EXPECT_LT(std::abs(static_cast<std::int32_t>(car().u32(cc::heading) - 0x80000000u)), 0x100);
    EXPECT_EQ(car().f32(cc::zoom), 768.0f);
    car().set_u32(cc::camera_view, 42);  // height +1: the look distance of 10 over 64 of the height scale
    ASSERT_TRUE(step());
    // 10 / 64 * 8 is 1.25 units, stored as 81920.
    EXPECT_EQ(block_.i32(cb::trackside_height), static_cast<std::int32_t>(std::nearbyint(65536.0 * (10.0f / 64.0f) * 8)));
}

TEST_F(RaceCameraTest, ShareZeroGivesTheCurrentModeExactly) {
    car().set_u32(cc::camera_view, 4);
    // No switch is running, so the share is 0 and none of view 12's settings may show in the
    // results.
    car().set_u32(cc::next_view, 12);
    car().set_i32(cc::body_pitch, 0x1000);
    ASSERT_TRUE(step());
    // Offsets are whole numbers with 65536 to a unit: 1.253 becomes 82117 after rounding, and
    // -5.75 is exact.
    EXPECT_EQ(work_.offset[1], static_cast<std::int32_t>(std::nearbyint(1.253f * 65536.0)));
    EXPECT_EQ(work_.offset[2], static_cast<std::int32_t>(-5.75 * 65536));
    EXPECT_EQ(work_.target_pitch, 0x800u);  // halved by the mode's ground word
    EXPECT_EQ(car().u32(cc::offset_turns), 1024u << 16);
    EXPECT_EQ(work_.ease, (std::array<float, 3>{0.04f, 0.02f, 0.04f}));
    EXPECT_EQ(car().f32(cc::zoom), 384.0f);
}

TEST_F(RaceCameraTest, SplitModeTwoSetsTheSecondChaseSettings) {
    // The step then changes view records in the block itself. The checks cover records 4 and 6 as
    // well as the current view 5, so the settings do not depend on which view is shown.
    words_.split_mode = 2;
    car().set_u32(cc::camera_view, 5);
    car().set_u32(cc::next_view, 5);
    ASSERT_TRUE(step());
    EXPECT_EQ(block_.f32(cb::record(5, cb::offset + 1)), 0.4625f);
    EXPECT_EQ(block_.f32(cb::record(6, cb::offset + 2)), -10.0f);
    EXPECT_EQ(block_.f32(cb::record(4, cb::turns)), 0.023f);
}

// Calls the ground steps directly, without update_camera, so the constructor supplies what they
// read: a place six units behind the car, and an ease of 1, which reaches the target in one call.
class CameraGroundTest : public RaceCameraTest {
  protected:
    CameraGroundTest() {
        work_.offset = {0, 0, -6 * 65536};
        work_.ease = {1, 1, 1};
        car().set_u32(cc::camera_view, 4);
    }
};

TEST_F(CameraGroundTest, AUnitAboveIsEnoughAndNoGroundRaisesThePitch) {
    // The offset has no height, so the camera stands exactly at the clearance, and the limit
    // itself counts as clear.
    car_point_ = {0, ground_height + camera_clearance, 0};
    ASSERT_TRUE(camera_clear_of_ground(context_, car()));
    EXPECT_EQ(car().u32(cc::pitch), 0u);
    EXPECT_EQ(words_.probes, 4u);  // the ground test's three and the clearance's one

    over = [](std::int32_t, std::int32_t) { return false; };
    ASSERT_TRUE(camera_clear_of_ground(context_, car()));
    // With no ground anywhere no pitch can help, and the climb ends at a quarter turn, 0x40000000,
    // give or take a few steps of rounding.
    EXPECT_GE(car().i32(cc::pitch), 0x40000000 - 4);
    EXPECT_LE(car().i32(cc::pitch), 0x40000000);
}

TEST_F(CameraGroundTest, HeadingSearchStopsWhereTheGroundEnds) {
    // Ground only in a disc round the camera's first place, six units behind the car.
    over = [](std::int32_t x, std::int32_t z) {
        // Adding six units moves the centre of the disc to the camera's first place; the radius of
        // 45000 is about 0.69 of a unit.
        const double dx = x, dz = z + 6.0 * 65536;
        return dx * dx + dz * dz < 45000.0 * 45000.0;
    };
    camera_avoid_ground(context_, car());
    ASSERT_TRUE(heading_search(context_, 0x4400000u, car()));
    const std::uint32_t heading = car().u32(cc::heading);
    EXPECT_GT(heading, 0u);
    EXPECT_LT(heading, 0x4000000u);
    EXPECT_EQ(words_.heading_step, 0x4000u);
    // The search ends on the near side of the edge, so the heading it leaves still has ground
    // under the camera.
    EXPECT_TRUE(*camera_over_ground(context_, car()));
}

TEST_F(CameraGroundTest, AtCheckpointZeroTheEasedHeadingStays) {
    over = [](std::int32_t, std::int32_t z) { return z > 0; };  // the camera behind the car is off the course
    // With an ease of 1 the heading reaches this value in one call. The same value afterwards
    // shows that no heading search moved it, although the camera has no ground under it.
    work_.target_heading = 0x100;
    car().set_u32(cc::checkpoint, 0);
    ASSERT_TRUE(camera_clear_of_ground(context_, car()));
    EXPECT_EQ(car().u32(cc::heading), 0x100u);
}

class RaceCameraSession : public testing::PhysicsTest {};

// The step's camera over the Session's own records while the step holds the car: the camera
// block with its table, the car models' anchors, the course's ground search.
TEST_F(RaceCameraSession, TheCameraRunsOverTheSessionRecords) {
    // The write borrow ends with this statement, before work() borrows the records.
    session::write(session().car_models)->set_i32(4 * 8, 2 * 65536);  // kind 0's in-car anchor z
    RaceCamera camera;
    GroundRecords ground;
    // The camera runs while work() holds the car, so it has to use the car image it is given and
    // not borrow that record again.
    const Status status = work([&](CarWork& w) { return update_camera(session(), camera, ground, w.car); });
    auto block = session::read(session().view_block);
    // The model's 2 * 65536 arrives in view record 1 as 2.0, while record 0 below holds 1.75 and
    // does not follow the model.
    EXPECT_EQ(block->f32(cb::record(1, cb::anchor + 2)), 2.0f);
    EXPECT_EQ(block->i32(cb::record(4, cb::ground)), 1);
    EXPECT_EQ(block->f32(cb::record(0, cb::anchor + 2)), 1.75f);
    // Checked last and without stopping the test, so a refusal still lets the block's values be
    // reported.
    EXPECT_TRUE(status) << status.error().text;
}

}  // namespace
}  // namespace zelk::physics
