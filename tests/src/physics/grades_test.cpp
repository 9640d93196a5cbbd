// Car grades from wear, the part failures, the handling values, and the surface kind words.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/grades.hpp"
#include "physics/handling.hpp"
#include "physics/surface_kinds.hpp"
#include "physics_fixture.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::physics::testing {
namespace {

namespace cs = sections::car_state;

class GradesTest : public PhysicsTest {
  protected:
    Status grades() {
        auto state = session().car_state.write();
        return work([&](CarWork& w) { return reset_car_grades(w, ImageRef<cs::size>(*state)); });
    }
    void grades_ok() { ASSERT_TRUE(grades().ok()); }
    void wear(std::size_t at, float percent) {
        car([&](CarImage c) { c.set_f32(at, percent); });
    }
    float field(std::size_t at) {
        return work([&](CarWork& w) { return w.car.f32(at); });
    }
    std::uint8_t byte(std::size_t at) {
        return work([&](CarWork& w) { return w.car.u8(at); });
    }
    void set_state(std::size_t at, std::uint32_t value) { session().car_state.write()->set_u32(at, value); }
    float state(std::size_t at) { return session().car_state.read()->f32(at); }
};

TEST_F(GradesTest, NoWearGivesFullGrades) {
    grades_ok();
    EXPECT_EQ(field(car::engine_power), 1.0f);
    EXPECT_EQ(field(car::brake_efficiency), 1.0f);
    EXPECT_EQ(field(car::brake_efficiency + 4), 1.0f);
    EXPECT_FLOAT_EQ(field(car::tyre_grip), 0.95f);
    EXPECT_FLOAT_EQ(field(car::tyre_grip + 4), 0.95f);
    EXPECT_EQ(field(888), 0.0f);
    EXPECT_EQ(byte(3374), 0);
}

TEST_F(GradesTest, EngineAndExhaustWear) {
    wear(552, 100.0f);
    wear(556, 100.0f);
    grades_ok();
    EXPECT_FLOAT_EQ(field(car::engine_power), 0.2f);
    EXPECT_EQ(byte(3374), 1);  // a worn-out engine breaks the car down
    set_state(cs::drive_type, 1);
    wear(560, 100.0f);
    grades_ok();
    EXPECT_FLOAT_EQ(field(car::engine_power), 0.12f);
}

TEST_F(GradesTest, LampChancesAndDraws) {
    wear(644, 35.0f);   // front left lamp
    wear(648, 100.0f);  // front right lamp
    grades_ok();
    EXPECT_EQ(state(cs::off_chances + 4), 0.0f);
    EXPECT_EQ(state(cs::back_chances + 4), 0.05f);
    EXPECT_EQ(state(cs::off_chances + 8), 0.05f);
    EXPECT_EQ(state(cs::back_chances + 8), 0.0f);

    // Lamp 1 (part 1) draws (r rotated right by 5) & 0xFFFF: 3276 comes back, 3277 does not.
    struct Case {
        std::uint32_t draw;
        std::uint8_t after;
    };
    for (Case c : {Case{3276, 0}, Case{3277, 1}}) {
        car([](CarImage image) { image.set_u8(3376, 1); });
        set_state(cs::frame_random, std::rotl(c.draw, 5));
        grades_ok();
        EXPECT_EQ(byte(3376), c.after) << c.draw;
    }
    // The worn lamp 2 (part 2) goes off under its threshold of 3277, and never comes back.
    set_state(cs::frame_random, std::rotl(100u, 6));
    grades_ok();
    EXPECT_EQ(byte(3377), 1);
    set_state(cs::frame_random, 0);
    grades_ok();
    EXPECT_EQ(byte(3377), 1);
}

TEST_F(GradesTest, ElectricsBreakTheCarDown) {
    wear(640, 100.0f);
    grades_ok();
    EXPECT_EQ(byte(3374), 1);
    EXPECT_EQ(field(car::engine_power), 0.0f);
}

TEST_F(GradesTest, GearBitsOnlyForExactlyFullWear) {
    wear(576 + 4 * 3, 100.0f);   // gear 2
    wear(576 + 4 * 4, 99.99f);   // gear 3
    wear(580, 100.0f);           // neutral: cleared first
    grades_ok();
    EXPECT_EQ(work([](CarWork& w) { return w.car.u32(car::gear_bits); }), 1u << 3);
    EXPECT_EQ(field(580), 0.0f);
}

TEST_F(GradesTest, GearStickAndDropDraws) {
    wear(612, 100.0f);  // gearbox: stick chance 0.005 (threshold 328), drop chance 0.003 (197)
    struct Case {
        std::uint32_t random;
        std::uint8_t stuck, dropped;
    };
    // The stick draw is (r rotated left by 7) & 0xFFFF, the drop draw (r rotated left by 14).
    for (Case c : {Case{std::rotr(100u, 7), 1, 0},              // draws 100 and 12800
                   Case{(100u << 18) | 0x1FCu, 0, 1},          // draws 65024 and 100
                   Case{0xFFFFFFFFu, 0, 0}}) {
        set_state(cs::frame_random, c.random);
        grades_ok();
        EXPECT_EQ(byte(car::gear_stuck), c.stuck) << std::hex << c.random;
        EXPECT_EQ(byte(car::gear_dropped), c.dropped) << std::hex << c.random;
    }
}

TEST_F(GradesTest, BotsGetFixedGrades) {
    car([](CarImage c) {
        c.set_u8(car::driver, 2);
        c.set_f32(552, 80.0f);
        c.set_i32(56, 128);
        c.set_i32(60, 64);
        c.set_f32(car::hit_shares, 0.5f);
    });
    grades_ok();
    EXPECT_EQ(field(car::engine_power), 1.0f);
    EXPECT_EQ(field(car::tyre_grip + 4), 1.0f);
    EXPECT_EQ(field(552), 0.0f);
    EXPECT_EQ(field(car::hit_shares), 0.0f);
    EXPECT_EQ(field(896), 50.0f);
    EXPECT_EQ(field(932), 50.0f);
    EXPECT_EQ(field(912), 25.0f);
    EXPECT_EQ(field(928), 25.0f);
    EXPECT_EQ(work([](CarWork& w) { return w.car.u32(car::state_bits); }), 0xFFFFFFFFu);
}

TEST_F(GradesTest, SetUpWordsPlaceTheHandlingValues) {
    car([](CarImage c) {
        for (std::size_t at : {44u, 56u, 60u, 64u}) c.set_i32(at, 128);
    });
    work([](CarWork& w) { w.record.set_f32(2224, 3.0f); });
    grades_ok();
    work([](CarWork& w) {
        auto value = [&](std::size_t i) { return w.record.f32(handling_values + 4 * i); };
        EXPECT_EQ(value(8), 1.0f);
        EXPECT_EQ(value(7), 0.75f);
        EXPECT_FLOAT_EQ(value(1), 0.5f);
        EXPECT_EQ(value(4), 1.0f);  // value 8 times a metre, whatever the checkpoint distance word says
        EXPECT_FLOAT_EQ(value(0), 0.375f);
        EXPECT_EQ(value(5), 150.0f);
        EXPECT_EQ(value(6), 1.5f);
    });
}

// The centre of gravity's height (handling value 4) is the car's: the steering grade's value 8 in
// metres, however far the car stands from its nearest checkpoint (the record's word 2224, which
// the checkpoint searches write), so that a braking car is never stood on its nose between
// checkpoints.
TEST_F(GradesTest, TheCentreOfGravitysHeightIsTheCarsWhereverItStands) {
    struct Case {
        std::int32_t steering;
        float distance, height;
    };
    const Case cases[] = {{128, 0.0f, 1.0f}, {128, 1.25f, 1.0f}, {128, 12.0f, 1.0f}, {0, 12.0f, 0.5f}, {256, 3.0f, 1.5f}};
    for (const Case& c : cases) {
        car([&](CarImage image) { image.set_i32(64, c.steering); });
        work([&](CarWork& w) { w.record.set_f32(2224, c.distance); });
        grades_ok();
        const float height = work([](CarWork& w) { return w.record.f32(handling_values + 16); });
        EXPECT_EQ(height, c.height) << "steering " << c.steering << ", " << c.distance << " m from the checkpoint";
    }
}

TEST_F(GradesTest, DriveKindAboveOneIsRefused) {
    car([](CarImage c) {
        c.set_u32(car::drive_kind, 2);
        c.set_f32(552, 50.0f);
    });
    auto status = grades();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a drive kind above 1 (the pair tables hold two)");
    EXPECT_EQ(field(car::engine_power), 1.0f);  // the fixture's value, untouched
}

TEST(HandlingArithmetic, EndsRampsAndProducts) {
    Image<blocks::PhysicsRecord::size> image;
    RecordImage record(image);
    EXPECT_EQ(set_handling(256.0f, record, {3, 256, 0.9f, 0.1f}), 0.9f);
    EXPECT_EQ(set_handling(256.0f, record, {3, 0, 0.9f, 0.1f}), 0.1f);
    // Twice the scale: 2 * high - low.
    EXPECT_EQ(set_handling(256.0f, record, {3, 512, 0.9f, 0.1f}), static_cast<float>(double{0.1f} + 2.0 * (double{0.9f} - double{0.1f})));
    EXPECT_EQ(record.f32(handling_values + 12), static_cast<float>(double{0.1f} + 2.0 * (double{0.9f} - double{0.1f})));
    EXPECT_THROW(set_handling(256.0f, record, {9, 0, 1.0f, 0.0f}), Panic);

    EXPECT_EQ(ramp_value({0, 95, 100, 100}, 100.0f, 0.01f), 100.0f);
    EXPECT_EQ(ramp_value({5, 1, 5, 2}, 5.0f, 0.01f), 2.0f);  // x0 = x1: from x1 on, y1
    EXPECT_EQ(ramp_value({5, 1, 5, 2}, 4.0f, 0.01f), 1.0f);
    EXPECT_EQ(ramp_value({0, 1, 10, 2}, NAN, 0.01f), 1.0f);
    EXPECT_EQ(ramp_value({0, 1, 10, 2}, 5.0f, NAN), 1.0f);
    EXPECT_EQ(ramp_value({0, 1, 10, 2}, 5.0f, 10.0f), 1.0f);  // a flat span of the ramp's width
    EXPECT_EQ(ramp_value({0, 1, 10, 2}, 5.0f, 0.01f), 1.5f);

    x87::X87Extended out;
    one_less_products(out, {});
    EXPECT_EQ(out, x87::f64_to_f80(1.0));
    const ProductTriple triples[] = {{100, 0.01f, 0.6f}, {100, 0.01f, 0.2f}};
    one_less_products(out, triples);
    EXPECT_NEAR(x87::f80_to_f64(out), 0.2, 1e-7);
}

TEST(SurfaceKindWords, FixedLiveAndRefused) {
    Image<80> live;
    for (std::size_t w = 0; w < 20; ++w) live.set_u32(4 * w, 1000 + w);
    SurfaceLiveRecord record(live);
    struct Case {
        std::uint64_t index;
        std::uint32_t word;
    };
    for (Case c : {Case{1, 5}, Case{3, 0}, Case{105, 1000}, Case{121, 1007}, Case{98, 1009}, Case{155, 1019},
                   Case{111, 0}, Case{11, 0x3F99999A}, Case{47, 0x03020100}, Case{97, 8}, Case{162, 192}}) {
        auto word = surface_kind_word(record, c.index);
        ASSERT_TRUE(word.ok()) << c.index;
        EXPECT_EQ(*word, c.word) << c.index;
    }
    test::ReportCatcher reports;
    auto past = surface_kind_word(record, 163);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a dword past the fields of its record");
    EXPECT_EQ(reports.last(), "pointers: the surface kinds (a byte index past the table): dword 163, past the 163 dwords listed");
}

}  // namespace
}  // namespace zelk::physics::testing
