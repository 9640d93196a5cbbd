// The current car (car 0, level, at the origin) against car 1, level, a tenth higher and further
// along z, and some way along x: which
// corners count as inside, the put-backs, touched flags, blended speeds and the bump sound.
#include <gtest/gtest.h>

#include "physics/car_collisions.hpp"
#include "physics/contact_layout.hpp"
#include "physics_fixture.hpp"
#include "sound_rig.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::physics::testing {
namespace {

namespace bs = race::blocks_store;

class CarCollisions : public PhysicsTest {
  protected:
    SoundRig sounds_;
    // Car 1 at `gap` box units along x and `z` world units along z, with the driver byte given; the
    // race in `mode`; the current car's orientation a scale of `scale` on each axis.
    Status collide(float gap, std::uint8_t driver = 1, std::int32_t mode = mode_single, std::int32_t z = 6554,
                   float scale = 1.0f) {
        level_car();
        car([scale](CarImage c) {
            for (std::size_t k = 0; k < 3; ++k) c.set_f32(car::orientation + 20 * k, scale);
        });
        set_game_mode(mode);
        session().race.view.write()->set_u32(race::view_cell::car_count, 2);
        {
            auto store = bs::borrow_blocks_store_mut(session());
            store->set_u32(bs::word_at(bs::car_places_word + 1), bs::car_handle(1));
        }
        {
            auto cars = session::car_blocks_mut(session());
            CarImage other(cars->data() + blocks::car_size);
            other.clear();
            other.set_u8(car::driver, driver);
            for (std::size_t k = 0; k < 4; ++k) {
                other.set_f32(car::orientation + 20 * k, 1.0f);
                other.set_f32(car::collision_matrix + 20 * k, 1.0f);
            }
            other.set_i32(car::position, static_cast<std::int32_t>(gap * 65536.0f));
            // A little higher and further along: level at one height (or one z) every corner lies
            // on the other box's top or bottom (or end) face, which counts as outside.
            other.set_i32(car::position + 4, 6554);
            other.set_i32(car::position + 8, z);
        }
        work([](CarWork& w) {
            w.record.set_u32(record::put_back_count, 0);
            w.car.set_f32(car::velocity, 1.0f);
            w.car.set_u8(car::touched, 0);
        });
        caller_.viewed_cars[0] = 1;
        caller_.sound = &sounds_.feed;
        StepContext context{session(), caller_, default_parts()};
        return car_collisions(context);
    }
    std::uint32_t put_backs() {
        return work([](CarWork& w) { return w.record.u32(record::put_back_count); });
    }
    std::uint8_t other_touched() {
        return bs::car_blocks_ref(session())->u8(blocks::car_size + car::touched);
    }
    CallerContext caller_;
};

TEST_F(CarCollisions, CornersStrictlyInsideTheOtherBoxCount) {
    struct Case {
        float gap;
        std::uint8_t driver;
        std::int32_t mode;
        std::uint32_t put_backs;
    };
    const Case cases[] = {
        {1.0f, 1, mode_single, 1},       // only the corner (0.9, 0.8, 1.8) lies inside
        {1.0f, 1, mode_arcade, 1},
        {1.0f, 1, mode_simulation, 0},   // other modes never collide
        {1.0f, 1, mode_time_trial, 0},
        {1.0f, 0, mode_single, 0},       // no driver: never tested
        {1.9f, 1, mode_single, 0},
        {1.79f, 1, mode_single, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(collide(c.gap, c.driver, c.mode).ok());
        EXPECT_EQ(put_backs(), c.put_backs) << c.gap << " " << int(c.driver) << " " << c.mode;
        EXPECT_EQ(other_touched(), c.put_backs != 0 ? 1 : 0) << c.gap;
    }
}

TEST_F(CarCollisions, ATouchBlendsTheSpeedsAndCuesTheBump) {
    ASSERT_TRUE(collide(1.0f).ok());
    const float mine = work([](CarWork& w) { return w.car.f32(car::velocity); });
    const float theirs = bs::car_blocks_ref(session())->f32(blocks::car_size + car::velocity);
    // The blend brings the two speeds close.
    EXPECT_LT(mine, 1.0f);
    EXPECT_GT(theirs, 0.0f);
    work([](CarWork& w) { EXPECT_EQ(w.car.u8(car::touched), 1); });
    EXPECT_EQ(sounds_.hit().requested, 1);
    EXPECT_EQ(sounds_.hit().sample, 225u);
    EXPECT_GT(sounds_.hit().volume, 0);
}

TEST_F(CarCollisions, TwoCornersInsideBlendTheSpeedsTwice) {
    // Shrunk a hundredth and level with the other car along z, the current car's two top corners on
    // the near side lie inside; without the push apart the blends show alone.
    session().physics_constants.set(constants::bump_factor, 0.0f);
    ASSERT_TRUE(collide(0.5f, 1, mode_single, 0, 0.99f).ok());
    EXPECT_EQ(put_backs(), 2u);
    const float mine = work([](CarWork& w) { return w.car.f32(car::velocity); });
    const float theirs = bs::car_blocks_ref(session())->f32(blocks::car_size + car::velocity);
    EXPECT_FLOAT_EQ(mine, 0.4f * 0.4f + 0.6f * 0.6f);  // (0.4, 0.6), then blended again
    EXPECT_FLOAT_EQ(theirs, 0.6f * 0.4f + 0.4f * 0.6f);
}

TEST_F(CarCollisions, RefusalsOfTheCarCountAndHandles) {
    session().race.view.write()->set_u32(race::view_cell::car_count, 9);
    StepContext context{session(), caller_, default_parts()};
    Status refused = car_collisions(context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than eight cars (g_carBlocks' room)");
    session().race.view.write()->set_u32(race::view_cell::car_count, 2);
    {
        auto store = bs::borrow_blocks_store_mut(session());
        store->set_u32(bs::word_at(bs::car_places_word + 1), 0);
    }
    refused = car_collisions(context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a null car block");
}

}  // namespace
}  // namespace zelk::physics::testing
