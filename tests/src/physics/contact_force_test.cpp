// The contact force of one contact, and the force readouts and hit octants.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/body_forces.hpp"
#include "physics/contact_force.hpp"
#include "physics/force_readouts.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

namespace fr = sections::force_readouts;

// Follows a contact from its normal, point and velocity to the force left in a body or wheel
// entry, then checks what is summed from such figures: the hit shares of a car's octants and the
// readouts in units of gravity. The contact image lasts for the whole test, so a value set for one
// call still holds in the next unless it is replaced. A force is an impulse divided by the step
// time of 0.01, which is why the expected values divide by it.
class ContactForceTest : public PhysicsTest {
  protected:
    ContactForceTest() { level_car(); }
    void set(std::size_t at, std::array<float, 3> v) {
        for (std::size_t k = 0; k < 3; ++k) contact_.set_f32(at + 4 * k, v[k]);
    }
    void force(std::uint32_t targets = 0, std::size_t index = 2) {
        work([&](CarWork& w) { contact_force(ContactImage(contact_), w, targets, index); });
    }
    Image<contact::size> contact_;
};

TEST_F(ContactForceTest, RestingContactGetsTheFloor) {
    set(contact::normal, {0, 1, 0});
    set(contact::point, {1, 0, 0});
    // No velocity is set, so the contact is not closing and the least closing speed, 0.01, is
    // used. The arm of 1 makes the divisor 1 + 2.5, and the force is about 0.314.
    force();
    // r x n = (0, 0, 1), scaled along the car by 2.5: k = 2.5, j = 0.01 * 1.1 / 3.5.
    float j = static_cast<float>(double{0.01f} * 1.1 / 3.5);
    EXPECT_EQ(body_field(2, record::force_y), static_cast<float>(j / double{0.01f}));
    EXPECT_EQ(body_field(2, record::force_x), 0.0f);
    EXPECT_EQ(body_field(2, record::point_x), 1.0f);
    EXPECT_EQ(contact_.f32(contact::point), 1.0f);

    set(contact::point, {0, 0, 0});
    // With the point at the centre there is no arm, so the divisor falls to 1 and the force rises
    // to 1.1.
    force();
    EXPECT_EQ(body_field(2, record::force_y), static_cast<float>(static_cast<float>(double{0.01f} * 1.1) / double{0.01f}));
}

TEST_F(ContactForceTest, FlatNormalClosesAtLeastAtOnePointOhOne) {
    set(contact::normal, {1, 0, 0});
    force();
    // A normal with no upward part gets a least closing speed of 1.01 in place of 0.01, so even at
    // rest the impulse is 1.111 and the force about 111.
    float j = static_cast<float>((1.0 + double{0.01f}) * 1.1);
    EXPECT_EQ(body_field(2, record::force_x), static_cast<float>(j / double{0.01f}));
    EXPECT_GE(j, 1.01f);
}

TEST_F(ContactForceTest, SlidingLimit) {
    struct Case {
        float limit, force_x;
    };
    // Sliding at 1 along x over a floor: the sliding impulse is -1, cut to the limit.
    for (Case c : {Case{0.0f, 0.0f}, Case{NAN, -100.0f}, Case{0.5f, -50.0f}, Case{3.0f, -100.0f}}) {
        set(contact::normal, {0, 1, 0});
        set(contact::velocity, {1, 0, 0});
        contact_.set_f32(contact::sliding_limit, c.limit);
        force();
        EXPECT_EQ(body_field(2, record::force_x), c.force_x) << c.limit;
        EXPECT_EQ(contact_.f32(contact::sliding_speed), 1.0f);
        EXPECT_GT(body_field(2, record::force_y), 0.0f);
    }
}

TEST_F(ContactForceTest, LaterPassesUseAFixedShareOfTheNormal) {
    set(contact::normal, {0, 1, 0});
    set(contact::velocity, {0, -30, 0});  // closing fast
    work([](CarWork& w) {
        w.record.set_u32(record::pass_counter, 2);
        w.record.set_u32(record::pass_limit, 4);
    });
    force();
    // On pass 2 of 4 the impulse is 0.1 x 2 / 4 = 0.05, a force of 5. The closing speed of 30
    // plays no part.
    EXPECT_EQ(body_field(2, record::force_y), static_cast<float>(static_cast<float>(0.1 * 2 / 4) / double{0.01f}));
}

TEST_F(ContactForceTest, WheelRecordsEndAtSix) {
    set(contact::normal, {0, 1, 0});
    force(to_wheel_record, 6);
    EXPECT_GT(work([](CarWork& w) { return w.record.f32(record::wheel_record(6) + record::force_y); }), 0.0f);
    EXPECT_THROW(force(to_wheel_record, 7), Panic);
    EXPECT_THROW(force(0, 23), Panic);
}

TEST(HitOctants, ImpactSizesAndOctants) {
    Image<blocks::car_size> image;
    CarImage car(image);
    // Only the impact words are set, so the shares build up in the car from one hit to the next.
    auto hit = [&](float x, float y, float z, float size) {
        car.set_f32(car::impact, x);
        car.set_f32(car::impact + 4, y);
        car.set_f32(car::impact + 8, z);
        car.set_f32(car::impact + 12, size);
        hit_octants(1.0f, car, 64.0f);
    };
    auto share = [&](std::size_t octant) { return car.f32(car::hit_shares + 4 * octant); };
    hit(-1, 0, 0, 3.99f);
    EXPECT_EQ(share(4), 0.0f);
    hit(-1, 0, 0, 4.0f);
    // 4 is the least size that counts, and its share is 4 / 64. The octant number adds 4 for a
    // negative x, 2 for a negative y and 1 for a negative z.
    EXPECT_EQ(share(4), 1.0f / 16.0f);  // along -x: octant 4
    hit(-1, 0, 0, 4.0f);
    // A further hit takes its share of what is still missing from 1: 1/16 + 15/16 x 1/16 is about
    // 0.121, so repeated hits approach 1 without passing it.
    EXPECT_EQ(share(4), static_cast<float>(1.0 / 16 + (1 - 1.0 / 16) / 16));
    hit(1, NAN, 1, 64.0f);  // a NaN component counts as negative
    EXPECT_EQ(share(2), 1.0f);
    hit(1, 1, -1, NAN);
    EXPECT_EQ(share(1), 0.0f);
    // Sizes past 64 count as 64, so the share is 1 and not 1000 / 64.
    hit(1, 1, -1, 1000.0f);
    EXPECT_EQ(share(1), 1.0f);
}

TEST_F(ContactForceTest, ReadoutsInUnitsOfGravity) {
    work([](CarWork& w) {
        w.record.set_f32(record::finished_factor, 1.0f);
        w.car.set_u8(car::rear_wheels_free, 1);  // no downforce
        set_wheel_weights(w, 1.0f);
        downforce(w, car_up);
    });
    Image<fr::size> readouts;
    readouts.set_f32(fr::side_grip_used, 0.098f);
    readouts.set_f32(fr::front_applied, 0.5f);
    readouts.set_f32(fr::rear_applied, 0.25f);
    auto record = session::physics_record_ref(session());
    sum_forces(0.01f, record.image(), ReadoutsImage(readouts));
    EXPECT_EQ(readouts.f32(fr::body_load), -1.0f);  // a level car before the finish
    EXPECT_EQ(readouts.f32(fr::wheel_load), 0.0f);  // no wheel on the ground
    // 0.098 / 9.8 / 0.01 is about 1, one unit of gravity. The forward readout adds the front and
    // rear parts first, 0.5 + 0.25.
    EXPECT_EQ(readouts.f32(fr::force_x), static_cast<float>(double{0.098f} / double{9.8f} / double{0.01f}));
    EXPECT_EQ(readouts.f32(fr::force_z), static_cast<float>(0.75 / double{9.8f} / double{0.01f}));
}

}  // namespace
}  // namespace zelk::physics::testing
