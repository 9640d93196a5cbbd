// The contact test against the course's contact faces: a level car at (C, 0, C) over a course
// of one contact face in the car's cell, its material's class set in the material records and
// its kind's tables filled by the test. Footprint: 2 units ahead and behind, 1 to either side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "physics/contact_layout.hpp"
#include "physics/course/face_contact.hpp"
#include "physics_fixture.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::physics::testing {
namespace {

namespace cr = sections::crash_record;
namespace bs = race::blocks_store;

constexpr std::int32_t CarUnit = 0x10000;  // one unit of the car box
// 16 car units from the origin on x and z, so positions a few units to either side of the car stay
// positive.
constexpr std::int32_t C = 0x100000;
// One material number for all the kinds the fixture fills in, so a single class byte decides how
// their hits are treated.
constexpr std::uint32_t material = 7;

// A test places one face with face(), may change its bytes through the returned reference, and
// calls run(), which loads the course and tests the car against it. The outcome is read from the
// car, the record and the crash record.
class FaceContacts : public PhysicsTest {
  protected:
    FaceContacts() {
        level_car();
        scene::build_engine_tables(session());
        car([](CarImage c) {
            for (std::size_t k : {0u, 8u}) c.set_i32(car::position + k, C);
            c.set_u32(car::probe_count, 8);
            c.set_f32(car::velocity, 2.0f);
        });
        work([](CarWork& w) {
            w.record.set_i32(record::front_reach, 2 * CarUnit);
            w.record.set_i32(record::rear_reach, 2 * CarUnit);
            w.record.set_i32(record::half_width, CarUnit);
            // The place a solid hit puts the car back to. It is one unit off on x and z, so a
            // put-back shows in the car's position.
            for (std::size_t k : {0u, 8u}) w.record.set_i32(record::kept_position + k, C - CarUnit);
        });
        // Kinds '8' and '9' get a material too, so when they are left out it is because of their
        // kind and not for want of one.
        tables_.kinds[':'] = material;
        tables_.kinds['7'] = material;
        tables_.kinds['8'] = material;
        tables_.kinds['9'] = material;
        // Only the address is stored, so a test can change tables_ afterwards and the next run
        // sees it.
        caller_.face_tables = &tables_;
        set_class(1);
    }

    void set_class(std::uint8_t face_class, std::uint32_t m = material) {
        // Material records are 128 bytes each and start at byte 16384. A test that gives a kind
        // another material must set the class in that record as well.
        session::write(session().texture_infos)->set_u8(16384 + 128 * m + material_class_byte, face_class);
    }
    // The contact face of the kind at (C + dx, dy, C + dz), alone in cell 0.
    test::CourseFace& face(std::uint8_t kind, std::int32_t dx, std::int32_t dy = 0, std::int32_t dz = 0) {
        // Starts from an empty course, which removes the previous case's face. The reference
        // returned stays good until the next call of face().
        course_ = {};
        const std::uint32_t p = course_.add_point(C + dx, dy, C + dz);
        face_ = course_.add_face({0, 0, 0, 0});
        // The face is added with placeholder corners and then replaced whole by a marked one that
        // carries the kind and its single point.
        course_.face(face_) = test::CourseFace::mark(kind, p);
        course_.add_cell(0, face_, face_);
        return course_.face(face_);
    }
    Status run() {
        // Loading here, not in face(), lets changes made through the returned reference reach the
        // session. It also overwrites any course bytes a test has written there directly.
        course_.load(session());
        StepContext context{session(), caller_, default_parts()};
        return face_contact(context);
    }
    bool touched() {
        return work([](CarWork& w) { return w.car.u8(car::touched) == 1; });
    }
    // The car back at (C, 0, C), untouched, before the next case.
    void untouch() {
        // A solid hit moves the car one unit back on x and z; without this reset the next case's
        // distances would be measured from the wrong place.
        work([](CarWork& w) {
            for (std::size_t k : {0u, 8u}) w.car.set_i32(car::position + k, C);
            w.car.set_u8(car::touched, 0);
            w.record.set_u32(record::put_back_count, 0);
        });
    }
    void set_store_word(std::size_t word, std::uint32_t value) {
        session::write(session().blocks_store)->set_u32(bs::word_at(word), value);
    }

    test::CourseTablesBuilder course_;
    std::uint32_t face_ = 0;
    FaceTables tables_;
    CallerContext caller_;
};

TEST_F(FaceContacts, OnlyMarkedFacesOfTheTestedKindsAndVariantsAreTested) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::uint8_t mark;
        std::uint8_t flags;
        std::uint32_t variant_word;
        bool tested;
    };
    // Bit 0 of the flags takes a face out altogether and the variant sits above it, hence 2 << 1.
    // Variant 2 is tested when the word holds 1, not when it holds 0 or 2.
    const Case cases[] = {
        {"kind ':'", ':', 0xFF, 0, 0, true},
        {"kind '7'", '7', 0xFF, 0, 0, true},
        {"kind '8'", '8', 0xFF, 0, 0, false},
        {"kind '9'", '9', 0xFF, 0, 0, false},
        {"byte 0 0xFE", ':', 0xFE, 0, 0, false},
        {"never tested", ':', 0xFF, 1, 0, false},
        {"variant 2, word 1", ':', 0xFF, 2 << 1, 1, true},
        {"variant 2, word 0", ':', 0xFF, 2 << 1, 0, false},
        {"variant 2, word 2", ':', 0xFF, 2 << 1, 2, false},
    };
    for (const Case& c : cases) {
        untouch();
        set_store_word(bs::race_variant_word, c.variant_word);
        // The face lies half a unit from the car, well inside the footprint, so a miss can come
        // only from the mark, the kind or the flags.
        face(c.kind, CarUnit / 2).set_u8(0, c.mark).set_u8(37, c.flags);
        ASSERT_TRUE(run().ok()) << c.what;
        EXPECT_EQ(touched(), c.tested) << c.what;
    }
}

TEST_F(FaceContacts, QuietMaterialsAreLeftOutInTheArcadeGameAndUnderTheSilentWord) {
    for (std::uint32_t quiet : {48u, 78u}) {
        tables_.kinds[':'] = quiet;
        // The fixture set a class for material 7 alone; these materials need one that counts as
        // solid, or the case expected to touch would not.
        set_class(1, quiet);
        // Either condition is enough to leave the face out, so each is switched on by itself after
        // a case with neither.
        for (auto [arcade, silent, tested] : {std::tuple{false, 0u, true}, {true, 0u, false}, {false, 1u, false}}) {
            untouch();
            set_game_mode(arcade ? mode_arcade : mode_single);
            set_store_word(bs::silent_word, silent);
            face(':', CarUnit / 2);
            ASSERT_TRUE(run().ok());
            EXPECT_EQ(touched(), tested) << quiet << " " << arcade << " " << silent;
        }
    }
}

TEST_F(FaceContacts, TheFootprintHoldsItsNearEdgesAndIgnoresHeight) {
    struct Case {
        std::int32_t dx, dy, dz;
        bool hit;
    };
    // The lower edge belongs to the footprint and the upper one doesn't: -1 unit on x hits, +1
    // misses, and one step less than +1 hits again. The same holds at 2 units on z. The raised
    // face is 1792 units up and still hits.
    const Case cases[] = {
        {-CarUnit, 0, 0, true},         {CarUnit, 0, 0, false},          {CarUnit - 1, 0, 0, true},
        {0, 0, 2 * CarUnit, false},     {0, 0, -2 * CarUnit, true},      {0, 0, 2 * CarUnit - 1, true},
        {0, 0x7000000, 0, true},  {0, 0, -2 * CarUnit - 1, false},
    };
    for (const Case& c : cases) {
        untouch();
        face(':', c.dx, c.dy, c.dz);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(touched(), c.hit) << c.dx << " " << c.dy << " " << c.dz;
    }
}

TEST_F(FaceContacts, TheFootprintTurnsWithTheCarsHeading) {
    // 1.5 units along +x: beside a car heading along z, ahead of one heading along x.
    for (auto [heading, hit] : {std::pair{0u, false}, {0x40000000u, true}}) {
        untouch();
        car([&](CarImage c) { c.set_u32(car::body_angles, heading); });
        face(':', 3 * CarUnit / 2);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(touched(), hit) << heading;
    }
    auto crash = session().crash_record.read();
    // The record holds the last case, where the turn has carried the x offset of 1.5 into z. A
    // tolerance is used because the turned value need not be exact.
    EXPECT_NEAR(crash->f32(cr::turned_place + 8), 1.5f, 1e-3f);
}

TEST_F(FaceContacts, ASolidHitPutsTheCarBackAndPushesItAgainstItsMotion) {
    face(':', CarUnit / 2);
    ASSERT_TRUE(run().ok());
    work([](CarWork& w) {
        EXPECT_EQ(w.record.u32(record::put_back_count), 1u);
        // C - CarUnit is the kept position from the fixture.
        EXPECT_EQ(w.car.i32(car::position), C - CarUnit);
        EXPECT_EQ(w.car.i32(car::hit_timer), 50);
        EXPECT_EQ(w.car.f32(car::contact_point), 0.5f);
        // Equal to the car's speed of 2.0 along x; the crash record holds the same speed as 2 *
        // CarUnit.
        EXPECT_EQ(w.car.f32(car::strongest_impulse), 2.0f);
        // Only the sign is checked: the car moves toward +x, so the push must be toward -x, in
        // line with the normal of -1 below.
        EXPECT_LT(w.record.f32(record::wheel_record(0) + record::force_x), 0.0f);
    });
    auto crash = session().crash_record.read();
    EXPECT_EQ(crash->f32(cr::normal), -1.0f);
    EXPECT_EQ(crash->f32(cr::contact_point), 0.5f);
    EXPECT_EQ(crash->f32(cr::contact_point + 4), 0.0f);
    EXPECT_EQ(crash->i32(cr::hit_speed_units), 2 * CarUnit);
    EXPECT_EQ(crash->u32(cr::face), face_);
    EXPECT_EQ(crash->u32(cr::kind), static_cast<std::uint32_t>(':'));
}

TEST_F(FaceContacts, AHitOfClassZeroOnlyMeasures) {
    set_class(0);
    face(':', CarUnit / 2);
    ASSERT_TRUE(run().ok());
    EXPECT_FALSE(touched());
    work([](CarWork& w) { EXPECT_EQ(w.record.u32(record::put_back_count), 0u); });
    // Speed and contact point are recorded even though the car is neither marked nor moved, so
    // those values alone don't show that a hit was acted on.
    auto crash = session().crash_record.read();
    EXPECT_EQ(crash->i32(cr::hit_speed_units), 2 * CarUnit);
    EXPECT_EQ(crash->f32(cr::contact_point), 0.5f);
}

TEST_F(FaceContacts, ShapedObjectsAreTestedPointByPointWithinTheirReach) {
    // The scene point 3 units ahead misses; the object's one point (0, 0, 3 units), turned by a
    // quarter-turn heading, lands on the car.
    set_class(5);
    std::array<std::int32_t, 3> point{0, 0, 3 * CarUnit};
    std::vector<std::uint8_t> points(12);
    std::memcpy(points.data(), point.data(), 12);
    ASSERT_TRUE(shared_table::replace_all(session().object_points, points).ok());
    tables_.first_points[':'] = 0;
    tables_.point_counts[':'] = 1;
    tables_.points_base = 1;
    tables_.radii[':'] = CarUnit;  // reach 1 unit: the object 3 units away is within it
    for (auto [heading, hit] : {std::pair{0, false}, {64, true}}) {
        untouch();
        // Byte 8 is the heading in 256ths of a turn, so 64 is a quarter, and a size of 16 in byte
        // 24 is the natural scale. Unturned, the point lies at (3, 3) units on x and z from the
        // car; turned, it comes back to (0, 0).
        face(':', 3 * CarUnit).set_u8(8, static_cast<std::uint8_t>(heading)).set_u8(24, 16);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(touched(), hit) << heading;
    }
    // A size of 32 doubles the object: the point 1.5 units out reaches as far.
    point[2] = 3 * CarUnit / 2;
    std::memcpy(points.data(), point.data(), 12);
    ASSERT_TRUE(shared_table::replace_all(session().object_points, points).ok());
    untouch();
    face(':', 3 * CarUnit).set_u8(8, 64).set_u8(24, 32);
    ASSERT_TRUE(run().ok());
    EXPECT_TRUE(touched());

    // Reach 0: tested at 163,840 units away (the matrix is made), left out at 163,841.
    tables_.point_counts[':'] = 0;
    tables_.radii[':'] = 0;
    // 163,840 is 2.5 car units. Adding a reach of 1 unit gives 3.5, which agrees with the object 3
    // units away being tested above.
    for (auto [distance, tested] : {std::pair{163840, true}, {163841, false}}) {
        untouch();
        *session().contact_matrix.write() = x87::Matrix4{};
        face(':', distance).set_u8(24, 16);
        ASSERT_TRUE(run().ok());
        // The matrix was cleared before this run, so a 1.0 in its corner means that this run made
        // it.
        EXPECT_EQ(session().contact_matrix.read()->at(3, 3) == 1.0f, tested) << distance;
    }
}

// The race's tables come from the scene's objects: the slot the face's kind names gives the object
// number whose kind record holds the class, its first point and count, and its greatest length as
// the reach.
TEST_F(FaceContacts, TheScenesObjectTablesGiveTheKindsMaterialPointsAndReach) {
    constexpr std::uint32_t object = 207;
    set_class(5, object);
    std::array<std::int32_t, 3> point{0, 0, 3 * CarUnit};
    std::vector<std::uint8_t> points(24, 0);
    std::memcpy(points.data() + 12, point.data(), 12);  // point 1: point 0 is never used
    ASSERT_TRUE(shared_table::replace_all(session().object_points, points).ok());
    scene::ObjectTables objects;
    objects.object_list[':'] = object;
    objects.first_point[':'] = 1;
    objects.point_count[':'] = 1;
    objects.greatest_length[':'] = static_cast<std::int32_t>(CarUnit);
    // Converts the scene's tables into the form the contact test reads; the two checks below cover
    // the object number and the reach.
    const FaceTables tables = face_tables(objects);
    EXPECT_EQ(tables.kinds[':'], object);
    EXPECT_EQ(tables.radii[':'], CarUnit);
    // Replaces the fixture's own tables with this local one, which has to live until run() is
    // done.
    caller_.face_tables = &tables;
    untouch();
    face(':', 3 * CarUnit).set_u8(8, 64).set_u8(24, 16);
    ASSERT_TRUE(run().ok());
    EXPECT_TRUE(touched()) << "the object's point, turned, lands on the car";
    // Class 5 was written to the record of object 207 alone, so reading it back shows that the
    // class came through the object number and not from material 7.
    EXPECT_EQ(session().crash_record.read()->u32(sections::crash_record::face_class), 5u);
}

TEST_F(FaceContacts, RefusalsEndTheTest) {
    // Created before the run so that the refusal's line is caught.
    test::ProgramLines log;
    tables_.kinds[':'] = 1200;
    face(':', CarUnit / 2);
    Status refused = run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, kind_past_materials);
    // 58 is the character code of ':', the face's kind, while 1200 is the material number the
    // table gave for it.
    EXPECT_NE(log.last().find("physics::face_contact: face 0: object 58, kind 1200, car 0 at"), std::string::npos)
        << log.last();

    tables_.kinds[':'] = material;
    face(':', CarUnit / 2);
    course_.load(session());
    {
        // The cell's record runs to face 5 of one.
        std::array<std::uint8_t, 4> last{5, 0, 0, 0};
        // Written after the load and followed by a direct call of face_contact, because run()
        // would load the course again and undo the change.
        ASSERT_TRUE(shared_table::write_course_bytes(session().course, session().course.records, 12, last).ok());
    }
    StepContext context{session(), caller_, default_parts()};
    refused = face_contact(context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, faces_past_count);

    // The kind is read from the crash record here, not passed in. 256 is the first value that a
    // one-byte kind can't hold.
    session().crash_record.write()->set_u32(cr::kind, 256);
    const Result<bool> past = object_hits_car(context, 0, 0);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, object_past_tables);
}

TEST_F(FaceContacts, TheHitDirectionIsTheByteOfATurnAwayFromTheCar) {
    // The factors turn radians into 256ths of a turn: 0.15915494 is 1 / (2 * pi).
    const float a = 256.0f, b = 0.15915494f;
    EXPECT_EQ(hit_direction(0, CarUnit, a, b), 0x80);
    // The exclusive or with 0x80 turns the direction by half a turn: 64 becomes 192.
    EXPECT_EQ(hit_direction(CarUnit, 0, a, b), 64 ^ 0x80);
    EXPECT_EQ(hit_direction(0, -CarUnit, a, b), 128 ^ 0x80);
    // Comes to -192, whose low byte is 64. The result is thus not brought into 0 to 255, and
    // whoever stores it as a byte has to cut it down.
    EXPECT_EQ(hit_direction(-CarUnit, 0, a, b), -64 ^ 0x80);
}

TEST_F(FaceContacts, TouchingAFaceRewritesItsFourBytes) {
    // Nonzero bytes beforehand make each overwrite visible, and 0x77 in byte 20 guards the byte
    // after them.
    face(':', CarUnit).set_u8(9, 0x55).set_u8(17, 1).set_u8(18, 2).set_u8(19, 3).set_u8(20, 0x77);
    course_.load(session());
    session().crash_record.write()->set_i32(cr::hit_direction, 0x1C0);
    // The order matters: both calls work on the same loaded face, so clearing byte 9 first would
    // leave no 0x55 for the other case to find.
    for (auto [clear, byte9] : {std::pair{false, 0x55}, {true, 0}}) {
        // The value is 0x0122: its low byte 0x22 goes to byte 17 and its high byte 0x01 to byte
        // 18, joined there with 0xC0 from the hit direction 0x1C0.
        ASSERT_TRUE(touch_face(session(), face_, 0x0102 + 0x20, clear).ok());
        const auto bytes = *shared_table::read_bytes(session().course.faces, 0, 64).value();
        EXPECT_EQ(bytes[9], byte9);
        EXPECT_EQ(bytes[17], 0x22);
        EXPECT_EQ(bytes[18], 0xC0 | 0x01);
        EXPECT_EQ(bytes[19], 0);
        EXPECT_EQ(bytes[20], 0x77);
    }
    // The course holds face 0 alone, so 1 is the first index outside it.
    const Status refused = touch_face(session(), 1, 0, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, course::outside);
}

TEST_F(FaceContacts, ASoundSpotIsClassedAsOneAndNotMeasured) {
    // The fixture gives ';' no material, so its class comes from the kind itself. The face is
    // inside the footprint and still doesn't touch the car.
    face(';', CarUnit / 2);
    ASSERT_TRUE(run().ok());
    EXPECT_FALSE(touched());
    EXPECT_EQ(session().crash_record.read()->u32(cr::face_class), sound_spot_class);
}

}  // namespace
}  // namespace zelk::physics::testing
