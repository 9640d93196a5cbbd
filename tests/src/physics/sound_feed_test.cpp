// The physics step's sound parts over the current car (car 0): what they hand the car's sound
// object through the race's sound feed, step after step.
#include <gtest/gtest.h>

#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/course/broken_parts.hpp"
#include "physics/sound_feed.hpp"
#include "physics_fixture.hpp"
#include "sound_rig.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/course_lists.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics::testing {
namespace {

namespace pn = race::pace_notes;

class SoundParts : public PhysicsTest {
  protected:
    SoundParts() { caller_.sound = &rig_.feed; }
    Status run(StepPart StepParts::*part) {
        StepContext context{session(), caller_, default_parts()};
        return (default_parts().*part)(context);
    }
    CallerContext caller_;
    SoundRig rig_;
};

TEST_F(SoundParts, TheSoundStateTakesTheRevsThrottleAndPlaceSeenFromTheListener) {
    car([](CarImage c) {
        c.set_f32(car::engine_speed, 9000.0f);
        c.set_i32(car::throttle, 300);
        c.set_i32(car::gear, 3);
        for (std::size_t i = 0; i < 3; ++i) c.set_i32(car::position + 4 * i, 10 * static_cast<std::int32_t>(i + 1));
        c.set_f32(car::front_wheel_speed, 0.65f);
        c.set_f32(car::rear_wheel_speed, 1.3f);
    });
    rig_.feed.default_listener = {1, 2, 3};
    rig_.feed.position_scale = 0.5f;
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    const sound::RaceSoundObject object = rig_.object();
    EXPECT_EQ(object.revs, 3367);
    EXPECT_EQ(object.throttle_target, 256);
    EXPECT_EQ(object.gear, 3);
    EXPECT_EQ(object.position, (std::array<float, 3>{4.5f, 9.0f, 13.5f}));
    EXPECT_EQ(rig_.feed.scratch[0].engine_revs, 3367);  // carried to the next step
    // The driven wheels' turns are the sound ramp's, once a step.
    EXPECT_EQ(rig_.feed.wheel_turns[0], (std::array<std::int32_t, 2>{0, 0}));
    ASSERT_TRUE(run(&StepParts::sound_ramp));
    EXPECT_EQ(rig_.feed.wheel_turns[0], (std::array<std::int32_t, 2>{1, 2}));

    // The first player's car place, when the race gives one, is the listener.
    rig_.feed.first_player_place = std::array<std::int32_t, 3>{10, 20, 30};
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    ASSERT_TRUE(run(&StepParts::sound_ramp));
    EXPECT_EQ(rig_.object().position, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rig_.feed.wheel_turns[0], (std::array<std::int32_t, 2>{2, 4}));

    // View mode 1 hears from the first view's car, and refuses a view without one.
    rig_.feed.view_mode = 1;
    const Status none = run(&StepParts::car_sound_state);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text, "a null view block");
    rig_.feed.view_car = race::blocks_store::car_handle(1);
    session::car_blocks_mut(session())->set_i32(blocks::car_size + car::position, 14);
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    EXPECT_EQ(rig_.object().position, (std::array<float, 3>{-2.0f, 10.0f, 15.0f}));
    // The view's car heard in its own step is heard from where the step has taken it, not from
    // its block's place of the step before: from the listener itself.
    rig_.feed.view_car = race::blocks_store::car_handle(0);
    session::car_blocks_mut(session())->set_i32(car::position, 7);
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    EXPECT_EQ(rig_.object().position, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(SoundParts, FollowingAViewsCarHearsTheCarAndItsHitsFromThere) {
    {
        auto cars = session::car_blocks_mut(session());
        for (std::size_t i = 0; i < 3; ++i) cars->set_i32(blocks::car_size + car::position + 4 * i, 10);
    }
    car([](CarImage c) {
        for (std::size_t i = 0; i < 3; ++i) c.set_i32(car::position + 4 * i, 12);
    });
    follow_view_car(rig_.feed, session(), race::blocks_store::car_handle(1));
    EXPECT_EQ(rig_.feed.view_mode, 1u);
    EXPECT_EQ(rig_.feed.contact_view.camera, (std::array<float, 3>{10, 10, 10}));
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    EXPECT_EQ(rig_.object().position, (std::array<float, 3>{2, 2, 2}));
    StepContext context{session(), caller_};
    caller_.viewed_cars[0] = 1;
    const Status hit = with_work(context, [&](CarWork& w) { return hit_sound(context, w.car, 229, 10); });
    ASSERT_TRUE(hit);
    EXPECT_EQ(rig_.hit().position, (std::array<float, 3>{2, 2, 2}));

    // Without a view car the race is heard from the default place, where the car last was.
    EXPECT_EQ(rig_.feed.default_listener, (std::array<std::int32_t, 3>{10, 10, 10}));
    follow_view_car(rig_.feed, session(), 0);
    ASSERT_TRUE(run(&StepParts::car_sound_state));
    EXPECT_EQ(rig_.object().position, (std::array<float, 3>{2, 2, 2}));
}

TEST_F(SoundParts, TheEngineBurstKeepsTheLoudestWithItsPlace) {
    rig_.feed.bursts[0] = {{1, 2, 3}, 5.0f, 7};
    ASSERT_TRUE(run(&StepParts::share_engine_sound));
    rig_.feed.bursts[0] = {{9, 9, 9}, 3.0f, 8};
    ASSERT_TRUE(run(&StepParts::share_engine_sound));
    EXPECT_EQ(rig_.feed.kept[0].place, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(rig_.feed.kept[0].level, 5.0f);
    EXPECT_EQ(rig_.feed.kept[0].value, 8);
    EXPECT_EQ(rig_.object().new_revs_sample, 1);
}

TEST_F(SoundParts, ThePlacedSoundFiresOnceAndRefreshesTheProbeByTheCarKind) {
    struct Case {
        std::uint32_t kind;
        bool probe, sound;
    };
    for (const Case& k : {Case{5, true, true}, Case{33, false, true}, Case{25, false, false}}) {
        SoundRig rig;
        caller_.sound = &rig.feed;
        car([&](CarImage c) { c.set_u32(car::model, k.kind); });
        std::vector<std::uint32_t> probes;
        rig.feed.fill_race_slot = [&](std::uint32_t probe, std::uint32_t) {
            probes.push_back(probe);
            return ok();
        };
        rig.feed.placed.arming = 0x1FE;
        rig.feed.placed.probe_thresholds = {1, 1, 1, 1};
        rig.feed.placed.sound_thresholds = {1, 1, 1, 1};
        ASSERT_TRUE(run(&StepParts::place_car_sound));
        EXPECT_EQ(probes, k.probe ? std::vector<std::uint32_t>{5} : std::vector<std::uint32_t>{}) << k.kind;
        EXPECT_EQ(rig.object().slots[8].trigger & 1, k.sound ? 1 : 0) << k.kind;
        EXPECT_EQ(rig.feed.placed.arming, k.sound ? 0x1FCu : 0x1FEu) << k.kind;
        // Fired once: with its arming bit clear the next step only writes the level byte.
        rig.sounds->objects[0].write()->slots[8].trigger = 0;
        ASSERT_TRUE(run(&StepParts::place_car_sound));
        EXPECT_EQ(rig.object().slots[8].trigger, 0) << k.kind;
        EXPECT_EQ(rig.feed.placed.level, k.sound ? 1 : 0) << k.kind;
    }
    caller_.sound = &rig_.feed;
}

// Without a fill of its own the placing drops part 5 + level through the falling parts' slot
// fill, by the step's part settings; without them nothing falls.
TEST_F(SoundParts, ThePlacingDropsItsPartIntoARaceSlot) {
    for (const bool settings : {true, false}) {
        SoundRig rig;
        caller_.sound = &rig.feed;
        RaceSlots slots;
        PartFall fall;
        fall.slots = &slots;
        caller_.part_fall = settings ? &fall : nullptr;
        car([](CarImage c) {
            c.set_u32(car::model, 5);
            c.set_u32(part_fields::parts_left, 0xFFFFFFFFu);
        });
        rig.feed.placed.arming = 0x1FE;
        // Level 0 fails its threshold: probe level 1 drops part 6.
        rig.feed.placed.probe_thresholds = {-1, 1, 1, 1};
        ASSERT_TRUE(run(&StepParts::place_car_sound));
        const std::uint32_t left = work([](CarWork& w) { return w.car.u32(part_fields::parts_left); });
        EXPECT_EQ(left, settings ? ~(1u << 6) : 0xFFFFFFFFu) << settings;
        EXPECT_EQ(slots.slots[0].u32(race_slot::part), settings ? 6u + 80u : 0u) << settings;
    }
    caller_.sound = &rig_.feed;
    caller_.part_fall = nullptr;
}

TEST_F(SoundParts, ThePaceNotesAreCalledFromTheStagesRecordAndTheMixFeedsTheDriveSpeed) {
    {
        auto notes = session().pace_notes.write();
        notes->set_u32(pn::group_count, 1);
        notes->set_u32(pn::group_ends, 1);
        notes->set_u32(pn::group_texts, 0);
        notes->set_u8(pn::text, 3);  // "3, 0": one note, sample 329
    }
    car([](CarImage c) {
        c.set_i32(car::start_clock, 1000);
        c.set_u8(car::driver, 1);
        c.set_f32(car::forward_speed, 1.0f);  // the pace distance: one unit along
        c.set_f32(car::front_wheel_speed, 2.0f);
    });
    race::owner_shared::settings::write(session())->set_u32(race::settings_cell::numsorted, 10);  // pace positions
    rig_.feed.player_slots[0] = {1, 0};
    rig_.sounds->objects[0].write()->active = 1;
    ASSERT_TRUE(run(&StepParts::cue_car_sound_last));
    const sound::CueQueue queue = rig_.object().cue_queue;
    ASSERT_EQ(queue.count, 1u);
    EXPECT_EQ(queue.cues[0].samples[0], 329);
    EXPECT_EQ(queue.cues[0].count, 1u);
    // The calls feed nothing; the sound mix puts the drive speed and its lead over the pace
    // distance into the two weighted sums.
    EXPECT_EQ(rig_.feed.drive_sum.sums[0], 0.0f);
    ASSERT_TRUE(run(&StepParts::sound_mix));
    EXPECT_EQ(rig_.feed.drive_sum.sums[0], 2.0f);
    EXPECT_EQ(rig_.feed.lead_sum.sums[0], 1.0f);

    // A car before its calls start speaks nothing yet still feeds its drive speed.
    car([](CarImage c) { c.set_i32(car::start_clock, 10); });
    ASSERT_TRUE(run(&StepParts::cue_car_sound_last));
    ASSERT_TRUE(run(&StepParts::sound_mix));
    EXPECT_EQ(rig_.object().cue_queue.count, 1u);
    EXPECT_EQ(rig_.feed.drive_sum.sums[0], 4.0f);

    // A car kind without the feed leaves the sums; a muted car feeds nothing.
    feed_drive_speed(rig_.feed, 25, 0, 4.0f, 1.0f);
    feed_drive_speed(rig_.feed, 0, 1, 4.0f, 1.0f);
    EXPECT_EQ(rig_.feed.drive_sum.sums[3], 4.0f);
    EXPECT_EQ(rig_.feed.lead_sum.sums[3], 2.0f);
}

TEST_F(SoundParts, WithoutAFeedTheStepsSoundPartsChangeNothing) {
    caller_.sound = nullptr;
    car([](CarImage c) { c.set_f32(car::engine_speed, 9000.0f); });
    for (auto part : {&StepParts::car_sound_state, &StepParts::sound_ramp, &StepParts::cue_car_sound_last,
                      &StepParts::sound_mix, &StepParts::place_car_sound, &StepParts::share_engine_sound})
        ASSERT_TRUE(run(part));
    EXPECT_EQ(rig_.object().revs, sound::RaceSoundObject{}.revs);
}

// The step as the game runs it sets every one of its parts.
TEST(PhysicsStepParts, EveryPartOfTheStepIsSet) {
    const StepParts& parts = default_parts();
#define ZELK_STEP_PART_SET(name) EXPECT_NE(parts.name, nullptr) << #name;
    ZELK_STEP_PARTS(ZELK_STEP_PART_SET)
#undef ZELK_STEP_PART_SET
}

}  // namespace
}  // namespace zelk::physics::testing
