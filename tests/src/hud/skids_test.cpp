// The step after the views: skid strips laid into the ring wheel by wheel, the ring reused oldest
// first, the sound spots and lamps handed on to the car sounds, the states the drawing after the
// views starts from, and the switches that leave the overlays, skids and
// tyre-change dial out.
#include "hud/frame/skid_laying.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw_calls/states/states.hpp"
#include "scene/engine_tables_fill.hpp"
#include "sound/car/car_sounds_all.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::race {
namespace {

using skid_ring::Link;
using skid_ring::Point;

// A wheel of a car that faces along +z (the identity orientation) and marks.
WheelInputs marking_wheel(std::int32_t x, std::int32_t y, std::int32_t z) {
    // Grip 9 over a threshold of 8 makes the wheel mark until a test lowers it. Indices 0, 5 and
    // 10 are the diagonal of rows four floats apart, so the car's axes match the world's and
    // expected points can be read off directly.
    WheelInputs in;
    in.squeezed = true;
    in.grip = 9.0f;
    in.threshold = 8.0f;
    in.present = true;
    in.ground = {x, y, z};
    in.orientation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    in.angle_factor = 0.15915494f;
    in.unit_factor = 65536.0f;
    return in;
}

// A fresh ring with every link empty, as the level load leaves it, and the session's sine table.
struct Ring {
    // Both steps in the constructor come before any laying: slot 0 is a real point, so an empty
    // link has to hold -1 rather than zero, and lay hands the engine tables to lay_wheel.
    std::unique_ptr<Session> session = session::build_session();
    Ring() {
        session::reset_car_links(*session);
        scene::build_engine_tables(*session);
    }

    // A last of -1 means the wheel has no open strip. A good result is the slot of the wheel's
    // newest point, or -1 when it does not mark, and passing it back as last on the next call is
    // how a strip grows.
    Result<std::int32_t> lay(const WheelInputs& in, std::int32_t last, std::uint32_t wheel = 0) {
        auto ring = session::write(session->skid_block);
        auto tables = session::read(session->engine_tables);
        return lay_wheel(ring.image(), engine_tables::Payload(tables->data(), engine_tables::payload_size), in, wheel,
                         last);
    }
    // Lays the wheel at each ground point in turn and gives its last point.
    std::int32_t drive(std::initializer_list<std::array<std::int32_t, 3>> path, std::int32_t last = -1) {
        // Each result becomes the last of the next call, so the points join into one strip.
        // Leaving last at its default opens a new strip, even in a ring that already holds points.
        for (const auto& g : path) {
            auto laid = lay(marking_wheel(g[0], g[1], g[2]), last);
            EXPECT_TRUE(laid.ok());
            last = *laid;
        }
        return last;
    }
    Link link(std::uint32_t i) { return skid_ring::link_at(session::read(session->skid_block).image(), i); }
    Point point(std::uint32_t i) { return skid_ring::point_at(session::read(session->skid_block).image(), i); }
    std::uint32_t next_slot() { return session::read(session->skid_block)->u32(skid_ring::next_slot); }
    // Moves the ring's write position by hand, so a test can reach a collision or a slot outside
    // the ring without laying 1,024 points first.
    void set_next_slot(std::uint32_t slot) { session::write(session->skid_block)->set_u32(skid_ring::next_slot, slot); }
};

TEST(SkidLaying, AStripOpensNarrowAndIsWidenedByItsSecondPoint) {
    Ring ring;
    // Wheel 0's mark lies 5,461 to the car's right of its ground point.
    EXPECT_EQ(ring.drive({{0, 7, 0}}), 0);
    // One point gives no direction of travel, so both edges sit on the mark's centre and the strip
    // has no width yet.
    EXPECT_EQ(ring.point(0), (Point{{5461, 7, 0}, {5461, 7, 0}}));
    // A link reads next, then previous, with -1 for none; a lone point has neither.
    EXPECT_EQ(ring.link(0), (Link{-1, -1, 0, 0}));
    // Along +z the angle is 0 and the mark's edges lie across the path, along x.
    EXPECT_EQ(ring.drive({{0, 7, 1000}}, 0), 1);
    // The centre is at x = 5461 and the half-width is 5461 too, so the edges fall at 5461 - 5461 =
    // 0 and 5461 + 5461 = 10922.
    EXPECT_EQ(ring.point(1), (Point{{0, 7, 1000}, {10922, 7, 1000}}));
    // Laying point 1 also rewrites point 0, whose direction is now known; its edges move from 5461
    // and 5461 to 0 and 10922.
    EXPECT_EQ(ring.point(0), (Point{{0, 7, 0}, {10922, 7, 0}}));
    EXPECT_EQ(ring.link(0), (Link{1, -1, 0, 0}));
    EXPECT_EQ(ring.link(1), (Link{-1, 0, 0, 0}));
    EXPECT_EQ(ring.next_slot(), 2u);
    // Wheel 1 lies to the left.
    auto left = ring.lay(marking_wheel(0, 0, 0), -1, 1);
    ASSERT_TRUE(left.ok());
    // The wheels share one ring, so wheel 1's first point takes slot 2, the next free one. The
    // offset has the same size as wheel 0's with the sign turned.
    EXPECT_EQ(ring.point(2).a[0], -5461);
}

TEST(SkidLaying, AMarkLiesAcrossTheWayTheWheelWent) {
    struct Case {
        const char* name;
        std::int32_t dx, dz;
    };
    // With the +z of the test above these cover the four axis directions; edges worked out with x
    // and z swapped would lie along the way and fail the check below.
    const Case cases[] = {{"along +x", 1000, 0}, {"along -x", -1000, 0}, {"along -z", 0, -1000}};
    for (const Case& c : cases) {
        Ring ring;
        ring.drive({{0, 0, 0}, {c.dx, 0, c.dz}});
        const Point p = ring.point(1);
        // The edges' offset from the centre is at right angles to the way and a half-width long.
        const double ox = p.a[0] - p.centre()[0], oz = p.a[2] - p.centre()[2];
        // The dot product is zero at a right angle. For a step of 1,000 the tolerance of 2,000
        // lets the edge lean two units along the way, which leaves room for rounding to whole
        // units.
        EXPECT_NEAR(ox * c.dx + oz * c.dz, 0.0, 2.0 * 1000) << c.name;
        EXPECT_NEAR(std::hypot(ox, oz), 5461.0, 2.0) << c.name;
    }
}

TEST(SkidLaying, AJointLiesAcrossTheMeanOfItsTwoSegments) {
    Ring ring;
    // Along +z, then along +x: the middle point's edges turn by an eighth of a turn.
    ring.drive({{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}});
    const Point joint = ring.point(1);
    const auto c = joint.centre();
    const double ox = joint.a[0] - c[0], oz = joint.a[2] - c[2];
    // The mean of +z and +x points halfway between them, so an edge at right angles to it has x
    // and z parts of equal size, about 5461 / 1.414 = 3861 each.
    EXPECT_NEAR(std::abs(ox), std::abs(oz), 60.0);
    // The joint keeps the plain half-width; it is not stretched at the corner to the 7,723 that a
    // mitred right angle would need.
    EXPECT_NEAR(std::hypot(ox, oz), 5461.0, 2.0);
    EXPECT_EQ(ring.link(1).next, 2);
    EXPECT_EQ(ring.link(1).previous, 0);
}

TEST(SkidLaying, AStandingWheelLaysNothingEvenWhenItsHeightChanges) {
    Ring ring;
    const std::int32_t last = ring.drive({{0, 0, 0}, {0, 0, 500}});
    // Only y differs from the last point, 900 against 0. With x and z unchanged there is no
    // movement over the ground to take a direction from.
    auto again = ring.lay(marking_wheel(0, 900, 500), last);
    ASSERT_TRUE(again.ok());
    // Getting the same slot back, not -1, keeps the strip open, so the wheel can go on from it
    // once it moves.
    EXPECT_EQ(*again, last);
    EXPECT_EQ(ring.next_slot(), 2u);
}

TEST(SkidLaying, AWheelMarksOnlyWhenSqueezedPresentAndGrippingAtTheThreshold) {
    struct Case {
        const char* name;
        void (*change)(WheelInputs&);
        bool marks;
    };
    // The first two cases sit on either side of the limit: exactly 8 marks, the next float below
    // does not. NaN fails every ordered comparison, so it must count as not reaching the
    // threshold.
    const Case cases[] = {
        {"grip at the threshold", [](WheelInputs& in) { in.grip = in.threshold; }, true},
        {"grip below", [](WheelInputs& in) { in.grip = std::nextafter(in.threshold, 0.0f); }, false},
        {"grip NaN", [](WheelInputs& in) { in.grip = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"not squeezed", [](WheelInputs& in) { in.squeezed = false; }, false},
        {"wheel gone", [](WheelInputs& in) { in.present = false; }, false},
    };
    for (const Case& c : cases) {
        Ring ring;
        // A first point is laid so that every case starts with an open strip in slot 0; a marking
        // wheel then takes slot 1, and any other gives up its strip with -1.
        const std::int32_t last = ring.drive({{0, 0, 0}});
        WheelInputs in = marking_wheel(0, 0, 1000);
        c.change(in);
        auto laid = ring.lay(in, last);
        ASSERT_TRUE(laid.ok()) << c.name;
        EXPECT_EQ(*laid, c.marks ? 1 : -1) << c.name << ": a wheel that stops marking breaks its strip";
    }
}

TEST(SkidLaying, AWheelThatStopsForAFrameOpensANewStrip) {
    Ring ring;
    // The returned slot is dropped on purpose: the next drive starts from -1, which is what a
    // wheel gets back for a frame in which it does not mark.
    ring.drive({{0, 0, 0}, {0, 0, 1000}});
    // One frame without marking breaks the strip; the next point opens a new one.
    const std::int32_t restarted = ring.drive({{0, 0, 3000}});
    EXPECT_EQ(restarted, 2);
    EXPECT_EQ(ring.link(2).previous, -1);
    // The new strip opens without width like any other, although the ring holds an earlier point
    // of the same wheel at z = 1000.
    EXPECT_EQ(ring.point(2).a, ring.point(2).b);
    ring.drive({{0, 0, 4000}}, restarted);
    EXPECT_EQ(ring.point(2), (Point{{0, 0, 3000}, {10922, 0, 3000}})) << "widened by its second point";
    EXPECT_EQ(ring.link(1).next, -1) << "the old strip still ends where it broke";
}

TEST(SkidLaying, TheRingReusesItsOldestPointAndCutsItFromItsStrip) {
    Ring ring;
    std::int32_t last = -1;
    // The points fill slots 0 to 1023 as one strip, after which the write position wraps to 0.
    for (std::int32_t i = 0; i < 1024; ++i) last = ring.drive({{0, 0, 1000 * i}}, last);
    EXPECT_EQ(last, 1023);
    EXPECT_EQ(ring.next_slot(), 0u);
    // Point 1,025 lands on slot 0, which is still the head of this very strip and linked to slot
    // 1. That link has to be cut first, or slot 1 would name the newest point as the one before
    // it.
    last = ring.drive({{0, 0, 1024 * 1000}}, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(ring.link(1).previous, -1) << "the point after the reused one opens what is left of its strip";
    // The strip now runs 1, 2, up to 1023 and then 0, so slot order is no longer the order of
    // travel; the links must be followed.
    EXPECT_EQ(ring.link(1023).next, 0);
    EXPECT_EQ(ring.link(0).previous, 1023);
    EXPECT_EQ(ring.link(0).next, -1);
}

TEST(SkidLaying, ARingThatComesRoundToTheWheelsOwnLastPointStartsANewStrip) {
    Ring ring;
    const std::int32_t last = ring.drive({{0, 0, 0}, {0, 0, 1000}});
    // Slot 1 is now both the wheel's last point and the next to be overwritten, so the new point
    // has no predecessor left to join.
    ring.set_next_slot(static_cast<std::uint32_t>(last));
    EXPECT_EQ(ring.drive({{0, 0, 2000}}, last), last);
    EXPECT_EQ(ring.link(static_cast<std::uint32_t>(last)), (Link{-1, -1, 0, 0})) << "never linked to itself";
    // Slot 0 pointed at the overwritten point and must let go of it, or the old strip would run on
    // into the new one.
    EXPECT_EQ(ring.link(0).next, -1);
}

TEST(SkidLaying, PointsAndLinksOutsideTheRingAreRefused) {
    {
        Ring ring;
        // The slots are 0 to 1023, so 1024 is the first value outside.
        ring.set_next_slot(1024);
        auto laid = ring.lay(marking_wheel(0, 0, 0), -1);
        ASSERT_FALSE(laid.ok());
        EXPECT_EQ(laid.error().text, skid_slot_outside);
    }
    {
        Ring ring;
        // Slot 0 is about to be reused, and cutting it from its strip means following its next
        // link, here 2000. The link has to be checked before it is used as an index.
        skid_ring::set_link(session::write(ring.session->skid_block).image(), 0, Link{2000, -1, 0, 0});
        auto laid = ring.lay(marking_wheel(0, 0, 0), -1);
        ASSERT_FALSE(laid.ok());
        EXPECT_EQ(laid.error().text, skid_slot_outside);
    }
    {
        Ring ring;
        // The wheel's own last point comes from the caller and has its own error text, which tells
        // it apart from a bad value inside the ring.
        auto laid = ring.lay(marking_wheel(0, 0, 0), 1500);
        ASSERT_FALSE(laid.ok());
        EXPECT_EQ(laid.error().text, last_skid_outside);
    }
}

// The whole step over a synthetic race frame whose cars' snapshots are taken, with the race's
// car sounds that it hands the spots and the lamps' triggers.
struct AfterViews {
    test::RaceFrame frame;
    std::unique_ptr<RaceSounds> sounds = test::eight_car_sounds();
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::uint32_t random = 0;
    float scratch = 0;
    // Built from the members above, so it has to stay declared after them.
    sound::CarSoundsContext car_sounds{.step = {*sounds, *shared, random, scratch}};

    explicit AfterViews(std::uint32_t views = 1, std::uint32_t cars = 2) : frame(views, cars) {
        session::reset_car_links(*frame.session);
        scene::build_engine_tables(*frame.session);
        // The step takes the number of cars from this cell, so it has to agree with the cars the
        // frame was built with.
        frame.session->race.view.write()->set_u32(view_cell::car_count, cars);
        // The context points into this object, so an AfterViews must stay where it was built.
        frame.context.car_sounds = &car_sounds;
    }
    std::uint8_t lamp_trigger(std::uint32_t race_car) {
        return sounds->objects[race_car].read()->slots[sound::lamp_slot].trigger;
    }
    Status run() {
        // The snapshots are there just for the length of the step. The status is held back until
        // they have ended, so a refused step does not leave them taken for the next run.
        frame_view::take_car_snapshots(*frame.session);
        const Status status = lay_skids(*frame.session, frame.context);
        frame_view::end_car_snapshots(*frame.session, false);
        return status;
    }
    // Car c's wheel 0 marks at a ground point, facing +z.
    void mark_wheel0(std::uint32_t c, std::int32_t z) {
        // Byte offsets 0, 20 and 40 are floats 0, 5 and 10 of the orientation, the same diagonal
        // as in marking_wheel.
        for (std::size_t k : {0u, 20u, 40u}) frame.set_car<float>(c, 152 + k, 1.0f);
        frame.set_car<std::uint32_t>(c, 1352, 1);
        frame.set_car<float>(c, 3204, 9.0f);
        frame.set_car<std::uint32_t>(c, 524, 1u << 5);
        // Only z is set for the ground point, so calling this again for the same car moves its
        // wheel along +z.
        frame.set_car<std::int32_t>(c, 3188, z);
    }
};

TEST(AfterViews, SoundSpotsAreHandedOnAndThirtySevenEndTheStepFirst) {
    for (std::uint32_t count : {36u, 37u}) {
        AfterViews step;
        {
            auto spots = step.frame.session->frame.sound_spots.write();
            spots->count = count;
            for (std::uint32_t i = 0; i < sound_spots::room; ++i)
                spots->spots[i] = {i, test::f32_word(1.5f), test::f32_word(-2.5f), 3, 4 + i % 2};
        }
        // A lamp at 11 would burn out in a step that gets that far. Finding it whole in the case
        // of 37 shows that the spots are checked before the lamps are touched.
        step.frame.set_car<std::int32_t>(0, skid_car::lamps, 11);
        const Status status = step.run();
        if (count == 36) {
            ASSERT_TRUE(status.ok());
            EXPECT_EQ(step.sounds->spot_count, 36u);
            const sound::SharedSpot& last = step.sounds->spots[35];
            // The last spot handed on is index 35, whose kind is 4 + 35 % 2 = 5.
            EXPECT_EQ(last.id, 35);
            EXPECT_EQ(last.xy, (std::array<float, 2>{1.5f, -2.5f}));
            EXPECT_EQ(last.z, 3);
            EXPECT_EQ(last.kind, 5);
        } else {
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().text, too_many_spots);
            EXPECT_EQ(step.sounds->spot_count, 0u) << "nothing handed on";
            EXPECT_EQ(step.frame.car_word<std::uint8_t>(0, skid_car::lamp_failed), 0) << "no lamp burnt out";
        }
    }
    AfterViews silent;
    silent.frame.context.car_sounds = nullptr;
    // The count alone is set, since the check comes before any spot would be handed on.
    silent.frame.session->frame.sound_spots.write()->count = 37;
    EXPECT_FALSE(silent.run().ok()) << "a silent frame checks the spots all the same";
}

TEST(AfterViews, HotLampsBurnOutAndOneAtTenSoundsWhenTheCurrentCarIsViewed) {
    AfterViews step{1, 3};
    step.frame.set_car<std::int32_t>(1, skid_car::lamps + 8, 11);   // lamp 2 burns out silently
    step.frame.set_car<std::int32_t>(2, skid_car::lamps + 20, 10);  // lamp 5 sounds
    step.frame.set_car<std::int32_t>(0, skid_car::lamps, 9);        // not hot yet
    step.frame.context.after_words.viewed_cars[0] = 1;              // g_currentCar is car 0 here
    ASSERT_TRUE(step.run().ok());
    // The heats are four-byte words and the failed flags single bytes, so lamp 2 is at lamps + 8
    // but at lamp_failed + 2.
    EXPECT_EQ(step.frame.car_word<std::uint8_t>(1, skid_car::lamp_failed + 2), 1);
    EXPECT_EQ(step.frame.car_word<std::uint8_t>(2, skid_car::lamp_failed + 5), 1);
    EXPECT_EQ(step.frame.car_word<std::uint8_t>(0, skid_car::lamp_failed), 0);
    EXPECT_EQ(step.lamp_trigger(2), 1) << "race car 2's lamp sound is asked for";
    // At 11 the lamp is past ten and burns out in silence, even with the current car viewed;
    // exactly 10 is what asks for the sound.
    EXPECT_EQ(step.lamp_trigger(1), 0);

    // Unviewed, the lamp at ten burns out without a sound.
    AfterViews quiet{1, 3};
    quiet.frame.set_car<std::int32_t>(2, skid_car::lamps, 10);
    ASSERT_TRUE(quiet.run().ok());
    EXPECT_EQ(quiet.frame.car_word<std::uint8_t>(2, skid_car::lamp_failed), 1);
    EXPECT_EQ(quiet.lamp_trigger(2), 0);
}

TEST(AfterViews, TheSwitchesLeaveOutTheOverlaysTheSkidsAndTheDial) {
    struct Case {
        const char* name;
        void (*set)(AfterViews&);
        AfterViewsParts parts;
    };
    // The parts read overlays, skids, dial. Two separate switches turn off the overlays and two
    // the skids, so each is set alone on a fresh frame.
    const Case cases[] = {
        {"all on", [](AfterViews&) {}, {true, true, true}},
        {"the finish scene", [](AfterViews& s) { *s.frame.session->finish_running.write() = 1; }, {false, true, true}},
        {"overlays off in the store",
         [](AfterViews& s) { blocks_store::borrow_blocks_store_mut(*s.frame.session)->set_u32(overlays_off_byte, 1); },
         {false, true, true}},
        {"glow frozen", [](AfterViews& s) { owner_shared::settings::write(*s.frame.session)->set_u8(settings_cell::glow_frozen, 1); }, {true, false, true}},
        {"skids off", [](AfterViews& s) { owner_shared::settings::write(*s.frame.session)->set_u8(settings_cell::skids_off, 1); }, {true, false, true}},
        {"replay playback",
         [](AfterViews& s) { s.frame.session->replay_mode.write()->set_u32(sections::replay_mode::mode, 2); },
         {true, true, false}},
    };
    for (const Case& c : cases) {
        AfterViews step;
        // Car 1 is made to mark in every case, so a missing point comes from the switch and not
        // from a wheel with nothing to lay.
        step.mark_wheel0(1, 0);
        c.set(step);
        EXPECT_EQ(after_views_parts(*step.frame.session), c.parts) << c.name;
        ASSERT_TRUE(step.run().ok()) << c.name;
        // The first point of a fresh ring takes slot 0; -1 means the wheel has no strip.
        EXPECT_EQ(step.frame.car_word<std::int32_t>(1, skid_car::last_points), c.parts.skids ? 0 : -1) << c.name;
        auto ring = session::read(step.frame.session->skid_block);
        EXPECT_EQ(ring->u32(skid_ring::next_slot), c.parts.skids ? 1u : 0u) << c.name;
        if (c.parts.skids) {
            // Car c's bit is 1 << c, so car 1 gives 2.
            EXPECT_EQ(ring->u32(skid_ring::car_bit), 2u) << c.name << ": the last car laid";
        }
    }
}

TEST(AfterViews, TheDrawingAfterTheViewsLiesOverThemWithTheOverlayBlend) {
    AfterViews step;
    draw_calls::DrawRecorder& main = *step.frame.context.owner.scratch[0].recorder;
    draw_calls::states::DisplayStates display;
    // Leaves the recorder as a view's 3D drawing might, with a texture still bound, so that the
    // values checked below have to come from the step itself.
    draw_calls::states::set_3d_states(main, false, display);
    draw_calls::states::set_texture(main, 12);
    step.frame.context.owner.frame_word = 1;
    *step.frame.session->finish_running.write() = 1;  // no overlays, which set their own states
    ASSERT_TRUE(step.run().ok());
    namespace st = draw_calls::state;
    EXPECT_EQ(main.states.values[st::depth_test], 0);
    EXPECT_EQ(main.states.values[st::depth_write], 0);
    EXPECT_EQ(main.states.values[st::fog], 0);
    EXPECT_EQ(main.states.values[st::blending], 1);
    EXPECT_EQ(main.states.texture, draw_calls::no_texture) << "the views' last texture is let go";
}

TEST(AfterViews, EachRaceCarsWheelsKeepTheirOwnStrips) {
    AfterViews step{1, 2};
    step.mark_wheel0(0, 0);
    step.mark_wheel0(1, 50000);
    // Cars are laid in order into the one ring: car 0 takes slot 0 and car 1 slot 1.
    ASSERT_TRUE(step.run().ok());
    EXPECT_EQ(step.frame.car_word<std::int32_t>(0, skid_car::last_points), 0);
    EXPECT_EQ(step.frame.car_word<std::int32_t>(1, skid_car::last_points), 1);
    EXPECT_EQ(step.frame.car_word<std::int32_t>(0, skid_car::last_points + 4), -1) << "wheel 1 does not mark";
    step.mark_wheel0(0, 1000);
    ASSERT_TRUE(step.run().ok());
    auto ring = session::read(step.frame.session->skid_block);
    // Car 0's second point takes slot 2 but links back to slot 0, past car 1's point between them:
    // neighbours in a strip need not be neighbours in the ring.
    EXPECT_EQ(skid_ring::link_at(ring.image(), 2), (Link{-1, 0, 0, 1})) << "car 0's bit";
    EXPECT_EQ(skid_ring::link_at(ring.image(), 1).next, -1) << "car 1 stood still";
}

TEST(AfterViews, MissingCarsAreRefused) {
    {
        AfterViews step{1, 2};
        // Nine is past the eight cars the race can hold and is refused for the count itself.
        step.frame.session->race.view.write()->set_u32(view_cell::car_count, 9);
        const Status status = step.run();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, too_many_race_cars);
    }
    {
        AfterViews step{1, 2};
        // A count of 3 is within the limit, but the frame was built with two cars, so the third
        // has no block.
        step.frame.session->race.view.write()->set_u32(view_cell::car_count, 3);
        const Status status = step.run();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, null_car_block) << "the lamps look at the third car first";
    }
}

TEST(AfterViews, TheThirdAndFourthViewsPlatesAreTakenAsDrawn) {
    AfterViews step{4, 4};
    step.frame.set_car<std::int32_t>(2, skid_car::plate_wanted, 77);
    step.frame.set_car<std::int32_t>(1, skid_car::plate_wanted, 55);
    ASSERT_TRUE(step.run().ok());
    // Taking the plate moves the wanted number to the drawn one and clears the request, so that a
    // later step does not take it again.
    EXPECT_EQ(step.frame.car_word<std::int32_t>(2, skid_car::plate_drawn), 77);
    EXPECT_EQ(step.frame.car_word<std::int32_t>(2, skid_car::plate_wanted), 0);
    EXPECT_EQ(step.frame.car_word<std::int32_t>(2, skid_car::plate_repaint), 1);
    EXPECT_EQ(step.frame.car_word<std::uint8_t>(2, skid_car::plate_valid), 1);
    EXPECT_EQ(step.frame.car_word<std::int32_t>(1, skid_car::plate_wanted), 55) << "the second view draws its own";
}

}  // namespace
}  // namespace zelk::race
