// The car-in-the-course parts of the physics step on a level car over a one-face course: the
// ground feel and its flags, the landing camera, the split dwords, the crash of the deepest body
// point, the crash records' pushes and turns, the body's move and the passes' speed steps.
#include <gtest/gtest.h>

#include <bit>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "logfile/game_log.hpp"
#include "physics/body_motion.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/camera_records.hpp"
#include "physics/crash_contact.hpp"
#include "physics/ground_probes.hpp"
#include "physics/put_back.hpp"
#include "physics_fixture.hpp"
#include "sound_rig.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;
namespace cr = sections::crash_record;

// Runs the parts of the step that bring the car and the course together, over one flat square of
// floor: the ground feel, the landing camera, the crash of a body point, the crash pushes and
// turns, the body's move, the speed limits and the putting back. The fixture lays the floor and
// clear probe depths, and a test then changes depths, wheel squeeze or car fields and runs one
// part. The parts share the session's car, probe and crash records, so what one run leaves there
// is what the next one starts from.
constexpr std::uint32_t down = 0x3E99999Au;  // 0.3f: a squeezed wheel

// Holds the course, caller and sounds that a part needs beside the session. Parts run through run
// or feel_given_probes, which attach the sound feed first; steps that work on the records alone
// are called inside work.
class CourseContact : public PhysicsTest {
  protected:
    CourseContact() {
        level_car();
        // Course places are in 16.16, so the floor is a square with sides of 64, and the car's
        // place at 0x100000 is 16 along both axes.
        const std::uint32_t a = course_.add_point(0, 0, 0), b = course_.add_point(0x400000, 0, 0),
                            c = course_.add_point(0, 0, 0x400000), d = course_.add_point(0x400000, 0, 0x400000);
        face_ = course_.add_face({a, c, b, d});  // wound as the course files wind it
        course_.add_cell(0, face_, face_);
        // The course goes into the session before the normals are set, because course_face_word
        // writes to the session's copy of the face and not to the builder.
        course_.load(session());
        // The face's normal, both halves: straight up.
        for (std::uint32_t word : {6u, 7u, 12u, 13u, 14u, 15u}) course_face_word(word, 0);
        // Words 12 and 13 are the upward parts of the two halves' normals. The loop above has
        // cleared the other parts, so each normal is (0, 1, 0).
        course_face_word(12, std::bit_cast<std::uint32_t>(1.0f));
        course_face_word(13, std::bit_cast<std::uint32_t>(1.0f));
        EXPECT_TRUE(floor_found(session(), face_, 0x100000, 0x100000));
        car([&](CarImage c) {
            c.set_u32(car::probe_count, 8);
            // The slots are filled well past the eight probes in use, so each probe starts on a
            // face that exists.
            for (std::size_t i = 0; i < 64; ++i) c.set_u32(car::kept_probe_faces + 4 * i, face_);
        });
        // The first four depths belong to the wheels and the next four to the body points. They
        // are heights over the ground, so these large values are clear of it and negative ones lie
        // below.
        set_depths({5000, 5000, 5000, 5000, 9000, 9000, 9000, 9000});
    }

    void course_face_word(std::uint32_t word, std::uint32_t value) {
        std::array<std::uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &value, 4);
        ASSERT_TRUE(shared_table::write_course_bytes(session().course, session().course.faces,
                                                     course::face_size * face_ + 4 * word, bytes)
                        .ok());
    }
    void set_depths(std::initializer_list<std::int32_t> depths) {
        auto probes = session().probe_record.write();
        std::size_t i = 0;
        for (std::int32_t d : depths) probes->set_i32(pr::depth + 4 * i++, d);
    }
    // Sets the four squeeze words and keeps the wheels-off flag in step with them. The flag goes
    // by the bits, so 0x80000000, which is -0.0, counts as a touching wheel although its value
    // equals 0.
    void squeeze(std::array<std::uint32_t, 4> words) {
        car([&](CarImage c) {
            for (std::size_t i = 0; i < 4; ++i) c.set_u32(car::squeeze + 4 * i, words[i]);
            c.set_u8(car::all_wheels_off, (words[0] | words[1] | words[2] | words[3]) == 0 ? 1 : 0);
        });
    }
    Status run(StepPart part) {
        caller_.sound = &sounds_.feed;
        StepContext context{session(), caller_, default_parts()};
        return part(context);
    }
    // The ground feel over the probe record as the test set it: the probes leave it as it is.
    Status feel_given_probes() {
        // feel_ground places the probes through the parts table, which would work out new depths
        // over those set by the test. Replacing that one entry with a step that does nothing keeps
        // them.
        StepParts parts = default_parts();
        parts.place_probes = [](StepContext&) { return ok(); };
        caller_.sound = &sounds_.feed;
        StepContext context{session(), caller_, parts};
        return parts.feel_ground(context);
    }
    // Reads one car field by its type: a float, a single byte, or otherwise a whole word turned
    // into T. The type must match the field's width, as a word read at a flag would take in its
    // neighbours.
    template <typename T>
    T car_value(std::size_t at) {
        return work([&](CarWork& w) {
            if constexpr (std::is_same_v<T, float>) return w.car.f32(at);
            else if constexpr (std::is_same_v<T, std::uint8_t>) return w.car.u8(at);
            else return static_cast<T>(w.car.u32(at));
        });
    }

    test::CourseTablesBuilder course_;
    std::uint32_t face_ = 0;
    CallerContext caller_;
    SoundRig sounds_;
};

TEST_F(CourseContact, FeelGroundFindsTheDeepestBodyPointAndSetsTheContactFlags) {
    set_depths({-9, -9, -9, -9, 700, -300, 200, -300});  // a tie: the lower point
    squeeze({down, 0x80000000u, 0, 0});                    // fronts down (-0.0 touches), rears up
    car([](CarImage c) {
        c.set_i32(car::view_kind, 3);
        // 77 is there to be cleared: one touching drive wheel is enough to set the stuck count
        // back to 0.
        c.set_i32(car::stuck_counter, 77);
    });
    ASSERT_TRUE(feel_given_probes().ok());
    {
        auto crash = session().crash_record.read();
        EXPECT_EQ(crash->u32(cr::found), 1u);
        // Body points 5 and 7 are both at -300, and the search keeps the first it meets.
        EXPECT_EQ(crash->u32(cr::point), 5u);
        EXPECT_EQ(crash->i32(cr::least_depth), -300);
    }
    EXPECT_EQ(car_value<std::uint8_t>(car::view_kind_flag), 1);
    EXPECT_EQ(car_value<std::uint8_t>(car::fronts_off), 0);
    EXPECT_EQ(car_value<std::uint8_t>(car::rears_off), 1);
    EXPECT_EQ(car_value<std::uint8_t>(car::all_wheels_off), 0);
    EXPECT_EQ(car_value<std::uint8_t>(car::drive_wheels_off), 0);  // front drive: its wheels touch
    EXPECT_EQ(car_value<std::uint32_t>(car::stuck_counter), 0u);
}

TEST_F(CourseContact, FeelGroundRefusals) {
    car([](CarImage c) {
        c.set_u32(car::probe_count, 65);
        // View kind 2 would set the flag, so a flag still at 0 shows that the probe count was
        // refused first.
        c.set_i32(car::view_kind, 2);
    });
    Status refused = feel_given_probes();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than 0x40 probe points");
    EXPECT_EQ(car_value<std::uint8_t>(car::view_kind_flag), 0);  // refused before any write

    car([&](CarImage c) {
        // The count is put back to a usable 8, so that the second refusal can come only from the
        // bad face.
        c.set_u32(car::probe_count, 8);
        c.set_u32(car::kept_probe_faces + 16, face_ + 1);  // probe point 4 on a face past the table
    });
    refused = feel_given_probes();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a read outside the course faces or records");
}

TEST_F(CourseContact, TheLandingCameraComesBackOnlyOnTheGroundWithAKeptMode) {
    car([](CarImage c) {
        // The kept mode is stored one higher than the mode it stands for, which leaves 0 free to
        // mean that nothing is kept: a kept 3 comes back as camera mode 2.
        c.set_i32(car::camera_mode, 4);
        c.set_i32(car::kept_camera_mode, 3);
        c.set_i32(car::step_clock, 1234);
    });
    squeeze({0, 0, 0, 0});
    ASSERT_TRUE(run(default_parts().landing_bookkeeping).ok());
    EXPECT_EQ(car_value<std::uint32_t>(car::camera_mode), 4u);  // still in the air

    // A single rear wheel on the ground is enough for the landing.
    squeeze({0, 0, down, 0});
    ASSERT_TRUE(run(default_parts().landing_bookkeeping).ok());
    EXPECT_EQ(car_value<std::uint32_t>(car::camera_mode), 2u);
    EXPECT_EQ(car_value<std::uint32_t>(car::kept_camera_mode), 0u);
    EXPECT_EQ(car_value<std::uint32_t>(car::camera_countdown), 10u);
    EXPECT_EQ(car_value<std::uint32_t>(car::camera_switch_time), 1234u);
    EXPECT_EQ(car_value<std::uint8_t>(car::camera_changed), 1);

    // The landing above set the kept mode to 0, so another run with wheels on the ground must
    // leave mode 6 alone.
    car([](CarImage c) { c.set_i32(car::camera_mode, 6); });
    ASSERT_TRUE(run(default_parts().landing_bookkeeping).ok());  // nothing kept now
    EXPECT_EQ(car_value<std::uint32_t>(car::camera_mode), 6u);
    // The collision matrix of a level car is the identity.
    EXPECT_EQ(car_value<float>(car::collision_matrix), 1.0f);
    // The matrix has rows of four floats, so byte 20 is the second place on its diagonal and byte
    // 4 lies off it.
    EXPECT_EQ(car_value<float>(car::collision_matrix + 20), 1.0f);
    EXPECT_EQ(car_value<float>(car::collision_matrix + 4), 0.0f);
}

TEST_F(CourseContact, SplitDwordsReachOneFieldEach) {
    struct Case {
        std::uint32_t n;
        std::size_t at;
        bool byte;
        std::uint32_t stored;
    };
    // Numbers 0 to 15 are the split entries, four bytes apart, and the later ones are fields of
    // the car. Among the byte fields the flags turn a value other than 0 into 1, while the clutch
    // keeps the low byte, 0x45.
    const Case cases[] = {
        {0, car::split_entries, false, 0x12345},       {15, car::split_entries + 60, false, 0x12345},
        {16, car::forward_slip, false, 0x12345},       {20, car::spin_size, false, 0x12345},
        {45, car::yaw_spin, false, 0x12345},           {57, 456, false, 0x12345},
        {58, car::touched, true, 1},                   {59, car::clutch, true, 0x45},
        {60, car::after_touched, true, 1},             {61, 460, false, 0x12345},
        {62, 464, false, 0x12345},                     {63, car::fronts_off, true, 1},
    };
    for (const Case& c : cases) {
        // The image is cleared for each case so that a changed byte can come only from this write;
        // bytes left by an earlier case could hide one.
        car([](CarImage image) { image.clear(); });
        const auto before = work([](CarWork& w) { return std::vector<std::uint8_t>(w.car.data(), w.car.data() + w.car.size); });
        work([&](CarWork& w) { EXPECT_TRUE(write_car_dword(w.car, c.n, 0x12345).ok()) << c.n; });
        const auto after = work([](CarWork& w) { return std::vector<std::uint8_t>(w.car.data(), w.car.data() + w.car.size); });
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
        // The count shows that no neighbouring field was touched. A whole word changes three bytes
        // and not four, because the top byte of 0x12345 is 0 like the cleared image.
        EXPECT_EQ(changed, c.byte ? 1u : 3u) << c.n;  // 0x12345: three bytes set, a flag one
        if (c.byte) EXPECT_EQ(after[c.at], c.stored) << c.n;
        else EXPECT_EQ(after[c.at] | (after[c.at + 1] << 8) | (after[c.at + 2] << 16), c.stored) << c.n;
    }
    work([](CarWork& w) {
        Status refused = write_car_dword(w.car, 64, 1);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, "a dword past the fields of its record");
    });
}

TEST_F(CourseContact, TheDeepestBodyPointCrashesOnlyWithTheWheelsOffOrBelowTheGround) {
    caller_.viewed_cars[0] = 1;
    squeeze({0, 0, 0, 0});
    // 4,095 is the greatest depth that still crashes with the wheels off, and point 5 is the only
    // one under 4,096.
    set_depths({5000, 5000, 5000, 5000, 9000, 4095, 9000, 9000});
    car([](CarImage c) {
        c.set_f32(car::abs_speed, 0.22f);
        c.set_f32(car::velocity + 4, -2.0f);
        c.set_i32(car::drive_kind, 0);
    });
    {
        auto probes = session().probe_record.write();
        probes->set_i32(pr::place + 4 * 5, 111);
        probes->set_i32(pr::ground_height + 4 * 5, 222);
        // The probe record keeps the x places first and the z places 128 entries later, so both of
        // these belong to point 5. The crash place takes its height from the ground and not from
        // the point.
        probes->set_i32(pr::place + 4 * (128 + 5), 333);
    }
    ASSERT_TRUE(run(sound_cue_e5).ok());
    EXPECT_EQ(car_value<std::uint8_t>(car::crashed), 1);
    EXPECT_EQ(car_value<std::uint32_t>(car::crash_place), 111u);
    EXPECT_EQ(car_value<std::uint32_t>(car::crash_place + 4), 222u);
    EXPECT_EQ(car_value<std::uint32_t>(car::crash_place + 8), 333u);
    EXPECT_EQ(sounds_.hit().sample, 229u);
    EXPECT_EQ(sounds_.hit().volume, 10);
    {
        auto crash = session().crash_record.read();
        EXPECT_EQ(crash->f32(cr::normal + 4), 1.0f);  // the face's normal
        EXPECT_EQ(crash->f32(cr::velocity + 4), -2.0f);
    }
    // Entry 21 of the first crash record now holds the hard landing's push, upward.
    EXPECT_GT(body_field(21, record::force_y), 0.0f);

    // A wheel on the ground: no crash, and the free slot of a followed car cues the silence.
    squeeze({down, 0, 0, 0});
    // The earlier hit is wiped, so the request and volume read below can come only from the second
    // run.
    sounds_.sounds->objects[0].write()->hit = {};
    // 7 is neither of the flag's own values, so reading 0 afterwards proves that the run wrote it.
    car([](CarImage c) { c.set_u8(car::crashed, 7); });
    ASSERT_TRUE(run(sound_cue_e5).ok());
    EXPECT_EQ(car_value<std::uint8_t>(car::crashed), 0);
    EXPECT_EQ(sounds_.hit().requested, 1);
    EXPECT_EQ(sounds_.hit().sample, 229u);
    EXPECT_EQ(sounds_.hit().volume, 0);

    // 4,096 never crashes, whatever the wheels.
    squeeze({0, 0, 0, 0});
    set_depths({5000, 5000, 5000, 5000, 9000, 4096, 9000, 9000});
    ASSERT_TRUE(run(sound_cue_e5).ok());
    EXPECT_EQ(car_value<std::uint8_t>(car::crashed), 0);
}

// The frame reads the car's camera flag through its snapshot: a crash must not write it, and the
// ground feel's view-kind flag is that same byte.
TEST_F(CourseContact, ACrashLeavesTheSnapshotsCameraFlagAlone) {
    const auto& fields = race::frame_view::snapshot_fields;
    const auto camera_flag = std::find_if(std::begin(fields), std::end(fields),
                                          [](const auto& f) { return f.name == "camera_mode_is_2_or_3"; });
    ASSERT_NE(camera_flag, std::end(fields));
    EXPECT_EQ(camera_flag->car_at, car::view_kind_flag);
    // Looks through the snapshot's fields by their width as well as their start, so the crash mark
    // may not fall inside a wider field either.
    for (const auto& field : fields)
        EXPECT_FALSE(car::crashed >= field.car_at && car::crashed < field.car_at + field.width) << field.name;

    squeeze({0, 0, 0, 0});
    set_depths({5000, 5000, 5000, 5000, 9000, -40, 9000, 9000});
    // The flag starts at 0, so a crash that wrote its mark to this byte would be seen at once.
    car([](CarImage c) { c.set_u8(car::view_kind_flag, 0); });
    ASSERT_TRUE(run(sound_cue_e5).ok());
    EXPECT_EQ(car_value<std::uint8_t>(car::crashed), 1);
    EXPECT_EQ(car_value<std::uint8_t>(camera_flag->car_at), 0);

    car([](CarImage c) { c.set_i32(car::view_kind, 2); });
    ASSERT_TRUE(run(default_parts().feel_ground).ok());
    EXPECT_EQ(car_value<std::uint8_t>(camera_flag->car_at), 1);
    EXPECT_EQ(car_value<std::uint8_t>(car::crashed), 1);  // the ground feel leaves the crash mark
}

// The view kind the ground feel flags is the race camera's current mode: the in-car modes 2 and
// 3 set the flag, whatever the pace-note sign times beside the car events hold.
TEST_F(CourseContact, TheViewKindFlagFollowsTheCamerasModeNotTheSignTimes) {
    struct Case {
        std::uint32_t camera_mode;
        std::int32_t sign_time;  // the seventh sign time
        std::uint8_t flag;
    };
    // The last two cases put 3 and 2 in the sign time while the camera is in another mode. Reading
    // the wrong word would set the flag there.
    for (const Case& c : {Case{2, 0, 1}, Case{3, 0, 1}, Case{0, 3, 0}, Case{4, 2, 0}}) {
        car([&](CarImage car) {
            car.set_u32(camera_car::camera_view, c.camera_mode);
            car.set_i32(signs_and_events + 4 * 6, c.sign_time);
        });
        ASSERT_TRUE(run(default_parts().feel_ground).ok());
        EXPECT_EQ(car_value<std::uint8_t>(car::view_kind_flag), c.flag) << c.camera_mode << " " << c.sign_time;
    }
}

// A crash keeps its after-crash value in the car, and the ground feel reads the view kind,
// without touching the sign times and car events that the pace notes and the snapshots read.
TEST_F(CourseContact, TheGroundFeelAndACrashLeaveTheSignsAndCarEventsAlone) {
    // The marks are placed once, before both runs, so the second check covers whatever the ground
    // feel and the crash did together.
    mark_signs_and_events();
    ASSERT_TRUE(run(default_parts().feel_ground).ok());
    EXPECT_EQ(changed_signs_and_events(), std::vector<std::size_t>{}) << "the ground feel";

    squeeze({0, 0, 0, 0});
    set_depths({5000, 5000, 5000, 5000, 9000, -40, 9000, 9000});
    ASSERT_TRUE(run(sound_cue_e5).ok());
    ASSERT_EQ(car_value<std::uint8_t>(car::crashed), 1);
    EXPECT_EQ(changed_signs_and_events(), std::vector<std::size_t>{}) << "the crash";
    const float kept = session().crash_record.read()->f32(cr::after_crash);
    // The bits are compared and not the floats, so a NaN would still match itself and 0 would not
    // pass for -0.0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(car_value<float>(car::after_crash)), std::bit_cast<std::uint32_t>(kept));
}

TEST_F(CourseContact, AnOverturnedCarKeepsSixtyThreeSixtyFourthsOfItsYaw) {
    for (float up : {1.0f, 0.0f, -1.0f}) {
        car([&](CarImage c) {
            // This is the upward part of the car's own up axis, and the car counts as overturned
            // only when it is below 0; lying exactly on its side, at 0, it keeps its whole yaw.
            c.set_f32(car::orientation + 20, up);
            // The yaw is set again for each pass, since the overturned case changes it: 64 x 63 /
            // 64 = 63.
            c.set_f32(car::spin + 4, 64.0f);
        });
        set_depths({5000, 5000, 5000, 5000, -10, 9000, 9000, 9000});
        ASSERT_TRUE(run(sound_cue_e5).ok());
        const float expected = up < 0 ? 63.0f : 64.0f;
        EXPECT_EQ(car_value<float>(car::spin + 4), expected) << up;
    }
}

TEST_F(CourseContact, CrashPushesAndTurnsApplyTheirEntriesInOrder) {
    work([](CarWork& w) {
        w.car.set_f32(car::velocity, 1.0f);
        w.car.set_f32(car::spin + 4, 0.5f);
        // Entries with no force must leave speed and spin exactly as they were, so the full run of
        // 23 is harmless when nothing was hit.
        apply_crash_pushes(w, record::first_crash_record, 23);  // all zero: nothing changes
        apply_crash_turns(w, record::first_crash_record, 23);
        EXPECT_EQ(w.car.f32(car::velocity), 1.0f);
        EXPECT_EQ(w.car.f32(car::spin + 4), 0.5f);

        w.record.set_f32(record::body(0) + record::force_x, 100.0f);
        w.record.set_f32(record::body(1) + record::force_x, -50.0f);
        // The two pushes add up along x to 50, and 50 x 0.01 raises the speed from 1.0 to 1.5.
        apply_crash_pushes(w, record::first_crash_record, 2);
        EXPECT_FLOAT_EQ(w.car.f32(car::velocity), 1.5f);            // (100 - 50) x 0.01
        EXPECT_FLOAT_EQ(w.car.f32(car::heading_velocity), 1.5f);   // a level car: the same axes

        // A push along x at a point ahead turns about y: t = p x q = (0, -100 x 2, 0).
        w.record.set_f32(record::body(0) + record::point_z, 2.0f);
        w.record.set_f32(record::body(1) + record::force_x, 0.0f);
        apply_crash_turns(w, record::first_crash_record, 1);
        // The turn is taken off the spin, so t = -200 raises it: 200 x 0.01 x 0.75 = 1.5, from 0.5
        // to 2.0.
        EXPECT_FLOAT_EQ(w.car.f32(car::spin + 4), 0.5f + 200.0f * 0.01f * 0.75f);
    });
}

TEST_F(CourseContact, TheBodyMovesByItsSpeedAndTurnsByItsSpin) {
    work([&](CarWork& w) {
        w.car.set_f32(car::velocity, 1.0f);
        w.car.set_f32(car::velocity + 8, -2.0f);
        // With the wheels off the axles do not turn the car, so the place changes by speed alone.
        w.car.set_u8(car::all_wheels_off, 1);
        move_body(session(), w);
        // Rounding is to nearest on both sides of 0: 655.36 gives 655, and -1310.72 gives -1311,
        // where cutting would give -1310.
        EXPECT_EQ(w.car.i32(car::position), 655);  // 65,536 x 1 x 0.01, rounded
        EXPECT_EQ(w.car.i32(car::position + 8), -1311);
        EXPECT_EQ(w.car.f32(car::spin_size), 0.0f);
        EXPECT_EQ(w.car.f32(car::orientation), 1.0f);
        EXPECT_EQ(w.car.f32(car::orientation + 40), 1.0f);

        // A car in the air keeps its angles; on its wheels a car facing +x has a quarter turn.
        w.car.fill(car::orientation, 64, 0);
        w.car.set_f32(car::orientation + 8, 1.0f);   // row 0: (0, 0, 1)
        w.car.set_f32(car::orientation + 20, 1.0f);  // row 1: (0, 1, 0)
        w.car.set_f32(car::orientation + 32, 1.0f);  // row 2: (1, 0, 0), forward along +x
        // 99 is a mark: it stays while the wheels are off and is replaced once the angles are
        // worked out again.
        w.car.set_i32(car::body_angles, 99);
        move_body(session(), w);
        EXPECT_EQ(w.car.i32(car::body_angles), 99);
        w.car.set_u8(car::all_wheels_off, 0);
        move_body(session(), w);
        // A whole turn is 2^32 in these angles, so a quarter is 2^30. The 16 allows for rounding
        // in the angle.
        EXPECT_NEAR(w.car.i32(car::body_angles), 1 << 30, 16);
        EXPECT_EQ(w.car.i32(car::body_angles + 4), 0);
    });
}

TEST_F(CourseContact, TheAxlesTurnTheCarOnlyOnItsWheels) {
    work([&](CarWork& w) {
        w.car.set_f32(car::spin + 4, 1.0f);  // yaw
        // A yaw share of 1 gives this axle its full part in the turn. The wheel places at -2 and 2
        // set how far from the centre the turn is made.
        w.car.set_f32(car::yaw_shares, 1.0f);
        w.car.set_f32(car::rear_right_z, -2.0f);
        w.car.set_f32(car::front_left_z, 2.0f);
        w.record.set_f32(record::axle_weight, 1.0f);
        w.car.set_u8(car::all_wheels_off, 1);
        move_body(session(), w);
        EXPECT_EQ(w.car.i32(car::position), 0);
    });
    work([&](CarWork& w) {
        // The place is cleared again so that movement seen after this call comes from the wheels
        // being on the ground.
        w.car.fill(car::position, 12, 0);
        w.car.set_u8(car::all_wheels_off, 0);
        move_body(session(), w);
        // Share 1: the turn about the rear wheel's place moves the car sideways.
        EXPECT_NE(w.car.i32(car::position), 0);
        EXPECT_EQ(w.car.i32(car::position + 4), 0);  // never its height
    });
}

TEST_F(CourseContact, TheSpeedLimitHoldsSpinAndSpeed) {
    work([](CarWork& w) {
        w.car.set_f32(car::spin, 4.5f);
        w.car.set_f32(car::spin + 4, std::numeric_limits<float>::quiet_NaN());
        w.car.set_f32(car::spin + 8, 4.0f);
        for (std::size_t k = 0; k < 3; ++k) w.car.set_f32(car::velocity + 4 * k, 100.0f);
        // A limit of 1000 is too high to matter, so only the fixed bounds act: 4 for each part of
        // the spin and 80 for each part of the speed. A NaN spin comes out as -4, so it cannot
        // spread further.
        limit_car_speed(w.car, 1000.0f);
        EXPECT_EQ(w.car.f32(car::spin), 4.0f);
        EXPECT_EQ(w.car.f32(car::spin + 4), -4.0f);
        EXPECT_EQ(w.car.f32(car::spin + 8), 4.0f);
        EXPECT_EQ(w.car.f32(car::velocity), 80.0f);
        // The speed is now (80, 80, 80), about 138.6 long. It is scaled as a whole to 10, which
        // keeps its direction and leaves about 5.77 on each axis.
        limit_car_speed(w.car, 10.0f);
        const float scaled = w.car.f32(car::velocity);
        EXPECT_LE(std::sqrt(3.0f) * scaled, 10.0f + 1e-4f);
        EXPECT_GT(scaled, 5.7f);
    });
}

TEST_F(CourseContact, AnInfiniteSpeedIsLoggedAndZeroed) {
    // The log must be in place before the limit runs, as it has to catch the line written then.
    test::GameLog game_log;
    work([](CarWork& w) {
        w.car.set_f32(car::velocity, std::numeric_limits<float>::infinity());
        // The spin and heading velocity are ordinary numbers, yet both must become 0: one infinite
        // speed part stops the whole movement.
        w.car.set_f32(car::spin, 1.0f);
        w.car.set_f32(car::heading_velocity, 3.0f);
        limit_car_speed(w.car, 10.0f);
        EXPECT_EQ(w.car.f32(car::velocity), 0.0f);
        EXPECT_EQ(w.car.f32(car::spin), 0.0f);
        EXPECT_EQ(w.car.f32(car::heading_velocity), 0.0f);
    });
    const std::string log = game_log.text();
    EXPECT_NE(log.find("*** INFINITY [car0.newxspd] ="), std::string::npos) << log;
    // Several fields are zeroed, but a single line is logged.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(CourseContact, TheSpeedJudgeStopsTheWheelsBelowHalfTheKeptSpeed) {
    struct Case {
        float kept, now;
        std::uint32_t hold;
        bool stops;
    };
    // Half of the kept 10 is 5, and the speed must be below it: 4.9 stops the wheels and 5.0 does
    // not. The hold flag prevents the stop, and so does a kept speed of 7.9, even with the car now
    // at rest.
    const Case cases[] = {
        {10.0f, 4.9f, 0, true},  {10.0f, 5.0f, 0, false}, {10.0f, 4.9f, 1, false},
        {7.9f, 0.0f, 0, false},  // a slow kept speed never stops them
    };
    for (const Case& c : cases) {
        work([&](CarWork& w) {
            w.record.set_f32(record::kept_frame_speed + 8, c.kept);
            w.car.set_f32(car::heading_velocity + 8, c.now);
            w.record.set_u32(record::hold_flag, c.hold);
            // The wheel speed is set again for each case, because a case that stops the wheels
            // leaves 0 behind.
            w.car.set_f32(car::front_wheel_speed, 3.0f);
            judge_speed_loss(w);
            EXPECT_EQ(w.car.f32(car::front_wheel_speed) == 0.0f, c.stops) << c.kept << " " << c.now;
        });
    }
}

TEST_F(CourseContact, PutBackRestoresThePlaceAndTheKeptFaces) {
    {
        auto probes = session().probe_record.write();
        // Entry 3 of the kept list must come back as the fourth of the car's kept faces, at byte
        // 12.
        probes->set_u32(pr::kept_list + 4 * 3, 42);
    }
    work([&](CarWork& w) {
        w.record.set_i32(record::kept_position, 1000);
        w.car.set_i32(car::position, 5000);
        auto probes = session().probe_record.read();
        ASSERT_TRUE(put_car_back(w, *probes).ok());
        EXPECT_EQ(w.car.i32(car::position), 1000);
        EXPECT_EQ(w.car.u32(car::kept_probe_faces + 12), 42u);
        EXPECT_EQ(w.record.u32(record::put_back_count), 1u);
        // 125 is one past the 0x7C entries that the work copy holds.
        w.car.set_u32(car::probe_count, 125);
        // The car is moved away again, so a place still at 5000 and a count still at 1 show that
        // the refusal comes before anything is restored.
        w.car.set_i32(car::position, 5000);
        Status refused = put_car_back(w, *probes);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, "a list of more than 0x7C dwords (past the work copy)");
        EXPECT_EQ(w.car.i32(car::position), 5000);
        EXPECT_EQ(w.record.u32(record::put_back_count), 1u);
    });
}

}  // namespace
}  // namespace zelk::physics::testing
