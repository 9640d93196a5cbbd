/*
 * Checks the frame pass that turns cars into particles, from its start values to the ring the
 * particles land in. The fixture lays cars into the marks settings, a run works through one frame,
 * and the tests read back the settings words, the car pass record and the live ring entries.
 * WheelEntry instead calls the per-car emitter on car 0's record alone, which pins down single
 * draws and contact words. Pause counts, displacements and random words carry over between runs,
 * so the order of placing a car and running matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

#include "car_pass_fixture.hpp"
#include "effects/init_marks.hpp"
#include "effects/particles/car_emitters.hpp"
#include "effects/particles/emitters.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace rw = marks::ring_word;
using test::CarPassTest;
using test::ring_f32;

// The floats are compared by bit pattern, so a constant that differs in its last bit fails even
// where it prints the same. 0xC7333333, for example, is -45875.2f and 0x3F4CCCCD is 0.8f.
TEST(CarPassRecords, TheStartValuesAreTheGamesOwnFloats) {
    const marks::CarPass pass;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pass.points[0][1]), 0xC7333333u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pass.speed_scale), 0x37A7C5ACu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pass.wheel_scales[0]), 0x4283126Fu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(pass.spread_scale), 0x37800074u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(marks::ViewClose{}.quad_corners[2]), 0x3EEDCCCDu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(marks::Exhaust{}.level_gain), 0x38D1B717u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(marks::Exhaust{}.size_per_word), 0x3E4CCCCDu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(marks::first_twin.velocity_scales[0]), 0x3F4CCCCDu);
    const auto points = marks::initial_model_points();
    EXPECT_EQ(points[4][2], 427.5f);
    // An equality check would pass for either zero, because -0.0f == 0.0f; the sign bit has to be
    // asked for directly.
    EXPECT_TRUE(std::signbit(points[31][2])) << "models 31 and 32 keep a negative zero";
    const auto looks = marks::initial_looks();
    EXPECT_EQ(looks[64], 55296u);
    EXPECT_EQ(looks[65], 81920u);
    EXPECT_EQ(looks[68], 0u) << "wave";
}

// The first figure is the vector's length and the second is derived from it through the scale,
// bias, gain and range. A length of 100 gives 392, the same figure the moving car reaches in
// ACarStillForFourFramesHasNoSpeed before it is tripled.
TEST(CarPassFigures, SpeedFiguresWithTheStartValues) {
    const marks::CarPass p;
    EXPECT_EQ(speed_figures({100.0f, 0.0f, 0.0f}, p.speed_scale, p.speed_bias, p.speed_gain, p.range),
              (std::pair<std::int32_t, std::int32_t>{100, 392}));
    // 60 and 80 make a length of 100 as well, so the speed depends on the length and not on the
    // axis.
    EXPECT_EQ(speed_figures({0.0f, 60.0f, 80.0f}, p.speed_scale, p.speed_bias, p.speed_gain, p.range).first, 100);
    EXPECT_EQ(speed_figures({0.0f, 0.0f, 0.0f}, p.speed_scale, p.speed_bias, p.speed_gain, p.range),
              (std::pair<std::int32_t, std::int32_t>{0, 0}));
    // The vector has length 5, so reaching 10 doubles each component: (3, 0, 4) becomes (6, 0, 8).
    EXPECT_EQ(scale_to_length({3.0f, 0.0f, 4.0f}, 10.0f), (std::array<float, 3>{6.0f, 0.0f, 8.0f}));
    // The zero length makes the division 0/0, so a caller gets NaN back and must rule out a zero
    // vector itself.
    EXPECT_TRUE(std::isnan(scale_to_length({0.0f, 0.0f, 0.0f}, 1.0f)[0])) << "no guard for a zero vector";
    EXPECT_EQ(cross_term(2.0f, 3.0f, 5.0f, 7.0f), 2.0f * 5.0f - 3.0f * 7.0f);
    // Index 68 is the last one that may be read; 69 stops the program with a panic and returns no
    // error that a caller could handle.
    EXPECT_EQ(looks_entry(marks::initial_looks(), 68), 0u);
    EXPECT_EQ(test::panic_text([] { (void)looks_entry(marks::initial_looks(), 69); }),
              "the looks table is read at most up to `wave`");
}

// Cars are worked on as 2, 1, 0, so the car pass record is left holding car 0's handle and tag.
TEST_F(CarPassTest, CarsAreWorkedOnLastFirst) {
    set_cars(3);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().car_pass.read()->car, 0xCC000000u);
    EXPECT_EQ(block().car_pass.read()->car_tag, 0);
    const auto entries = live_entries();
    ASSERT_EQ(entries.size(), 3u) << "one smoke particle a car; no twin at level 0";
    // The newest entry is the last car's: car 0's.
    for (std::size_t k = 0; k < 3; ++k) {
        // Since each new entry becomes the ring's head, entry k belongs to car k: its tag is k
        // times 1224 and its handle is the base plus k. Car 2, for example, has tag 2448.
        EXPECT_EQ(entries[k][rw::kind], 13u);
        EXPECT_EQ(entries[k][rw::car_tag], 1224u * k);
        EXPECT_EQ(entries[k][rw::car], 0xCC000000u + k);
        EXPECT_EQ(entries[k][rw::rgb], 0x112233u);
        EXPECT_EQ(entries[k][rw::cell], 63u);
        EXPECT_EQ(entries[k][rw::life], 250u);
    }
}

// While the pause word is above zero each run lowers it by one, holds motion and speed at zero and
// leaves the wheel emitter out. Smoke and twins do not depend on it, which is why two entries a
// frame still arrive.
TEST_F(CarPassTest, APausedCarThrowsNoWheelParticlesButSmokeAndTwins) {
    set_cars(1);
    // Without a twin level a car adds its smoke particle alone, and the count of two below would
    // not hold.
    set_word(part(0) + ms::twin_levels, 8);
    struct Case {
        const char* what;
        bool level_load;
        std::uint32_t pause;
    };
    for (const Case c : {Case{"pause 3", false, 3}, Case{"after a level load", true, 8}}) {
        if (c.level_load)
            ASSERT_TRUE(blocks::fill_car_marks_settings(block()).ok());
        else
            set_word(part(0) + ms::pause, c.pause);
        // The wheel emitter draws from this word whenever it runs, so an unchanged value shows
        // that it was not called.
        const std::int32_t random = block().car_pass.read()->wheel_random;
        for (std::uint32_t frame = 0; frame < c.pause; ++frame) {
            const std::int32_t before = live();
            // The car is moved before each run, so a speed of zero comes from the pause and not
            // from a car standing still.
            place_car(0, {0.0f, 0.0f, 100.0f * static_cast<float>(frame + 1)});
            ASSERT_TRUE(run().ok()) << c.what;
            EXPECT_EQ(block().car_pass.read()->wheel_random, random) << c.what << ": no wheel emitter";
            EXPECT_EQ(live() - before, 2) << c.what << ": the smoke and a twin still come";
            // Byte offset 8 is the third float of the motion, the z axis along which the car is
            // being moved.
            EXPECT_EQ(f32(part(0) + ms::motion + 8), 0.0f) << c.what;
            EXPECT_EQ(word(part(0) + ms::speed), 0u) << c.what;
            EXPECT_EQ(word(part(0) + ms::pause), c.pause - frame - 1) << c.what;
        }
        // The pause has reached zero, so this move is the first to give a speed and to set the
        // wheel draws going again.
        place_car(0, {0.0f, 0.0f, 100.0f * static_cast<float>(c.pause + 1)});
        ASSERT_TRUE(run().ok());
        EXPECT_NE(block().car_pass.read()->wheel_random, random) << c.what << ": the wheels again";
        EXPECT_NE(word(part(0) + ms::speed), 0u) << c.what;
    }
}

TEST_F(CarPassTest, ACarStillForFourFramesHasNoSpeed) {
    set_cars(1);
    place_car(0, {500.0f, 20.0f, 300.0f});
    // Five runs are needed: the first records the jump to the new place, and four more push that
    // jump out of the four displacements that are averaged.
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(run().ok());  // the first from the place before
    EXPECT_EQ(f32(part(0) + ms::motion), 0.0f);
    EXPECT_EQ(word(part(0) + ms::speed), 0u);
    EXPECT_EQ(word(part(0) + ms::speed_figure), 0u);
    // Moving 100 a frame from there: the mean of the last four displacements is 100 once all four are.
    for (int frame = 1; frame <= 4; ++frame) {
        place_car(0, {500.0f + 100.0f * static_cast<float>(frame), 20.0f, 300.0f});
        ASSERT_TRUE(run().ok());
        // One move of 100 among three zeros averages to 25, two give 50 and three give 75, so the
        // full speed is reached in the fourth frame.
        EXPECT_EQ(word(part(0) + ms::speed), static_cast<std::uint32_t>(25 * frame));
    }
    EXPECT_EQ(f32(part(0) + ms::motion), 100.0f);
    EXPECT_EQ(word(part(0) + ms::speed_figure), 392u * 3) << "the wheel entry triples the figure";
    // With an identity matrix the inverse place is the negated place: x has gone from 500 to 900.
    EXPECT_EQ(f32(part(0) + ms::inverse_place), -900.0f);
    // Rows are 16 bytes apart, so byte 16 + 4 is the second element of the second row, on the
    // diagonal.
    EXPECT_EQ(f32(part(0) + ms::inverse_rows + 16 + 4), 1.0f) << "the identity's adjugate";
}

// The running switch is looked at before the count: with the switch at 0 a count of 9 passes as an
// empty order, and the same count is refused once the switch is 1.
TEST_F(CarPassTest, TheCarOrderFollowsTheRunningSwitchAndTheCount) {
    set_cars(3);
    EXPECT_EQ(*cars_particles_steps::car_order(*session), (std::vector<std::uint32_t>{2, 1, 0}));
    set_word(ms::car_count, 9);
    set_word(ms::running_switch, 0);
    EXPECT_TRUE(cars_particles_steps::car_order(*session)->empty());
    EXPECT_TRUE(run().ok()) << "no car is worked on";
    EXPECT_EQ(live(), 0);
    set_word(ms::running_switch, 1);
    EXPECT_EQ(run().error().text, "more than 8 cars");
    // With nothing handed over the order cannot be read at all, and the refusal names the missing
    // settings and not the count.
    block().handover.write()->handed = 0;
    EXPECT_EQ(cars_particles_steps::car_order(*session).error().text, "no marks settings");
}

// The cars are checked together before the first particle is made. Car 0 is worked on last, yet
// its null vector leaves the ring empty although car 1 is sound.
TEST_F(CarPassTest, RefusalsOfTheCarsAndTheCourseInfo) {
    struct Case {
        const char* text;
        std::function<void(CarPassTest&)> set;
    };
    const Case cases[] = {
        {"a car's null matrix or vector", [](CarPassTest& t) { t.set_word(t.part(1) + ms::matrix_car, 0); }},
        {"a car's null matrix or vector", [](CarPassTest& t) { t.set_word(t.part(0) + ms::vector_car, 0); }},
        {"a car model past the cars' 34", [](CarPassTest& t) { t.set_word(t.part(0) + ms::car_model, 34); }},
        {"a read outside the course info",
         [](CarPassTest& t) { ASSERT_TRUE(t.session->course.info.set_byte_length(marks::corner_table_at + 0x7FFF).ok()); }},
        {"no course info", [](CarPassTest& t) { t.session->course.info.set_absent(); }},
    };
    for (const Case& c : cases) {
        // Each case spoils the session, so a new one is built and SetUp is called again by hand
        // before the next.
        session = session::build_session();
        SetUp();
        set_cars(2);
        c.set(*this);
        const Status s = run();
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.error().text, c.text);
        EXPECT_EQ(live(), 0) << c.text << ": checked before any car";
    }
}

// A null handle comes back as an error status, but a nonzero handle that names no block panics
// inside the blocks store. Either way no entry has been taken.
TEST_F(CarPassTest, AHandleThatNamesNoBlockIsRefused) {
    set_cars(1);
    set_word(part(0) + ms::matrix_car, 0xCB000009u);
    EXPECT_EQ(test::panic_text([this] { (void)run(); }),
              "race::blocks_store::block_of: refused: BadInput(\"a car block's handle that names none\")");
    EXPECT_EQ(live(), 0);
}

TEST_F(CarPassTest, TheFrameWordAdvancesThePhaseAndTheCornersAreReadAnew) {
    std::vector<std::uint8_t> corners(4, 0);
    // Bytes 2 and 3 form the second 16-bit corner with the low byte first: 0x34 then 0x12 reads as
    // 0x1234.
    corners[2] = 0x34, corners[3] = 0x12;
    ASSERT_TRUE(*shared_table::write_bytes(session->course.info, marks::corner_table_at, corners));
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().cells.read()->corners[1], 0x1234);
    EXPECT_EQ(block().car_pass.read()->frame_phase, 0);
    frame_word = 5;
    for (int k = 0; k < 9; ++k) {
        // A nonzero count is planted before each run to show that the pass clears it every time,
        // whether or not the frame word changed.
        block().car_pass.write()->flare_count = 3;
        ASSERT_TRUE(run().ok());
        // The runs see 5, 5, 6, 6, 7, 7, 8, 8, 9, which is five new values in nine runs. The phase
        // counts these changes and is not taken from the word, as 9 & 7 would give 1.
        frame_word += k % 2;  // changes every other frame
        EXPECT_EQ(block().car_pass.read()->flare_count, 0);
    }
    EXPECT_EQ(block().car_pass.read()->frame_phase, 5 & 7) << "five changes of the word";
    // The marks' points reversed through the view: the identity keeps (c, b, a).
    EXPECT_EQ(block().car_pass.read()->view_points[0], (std::array<float, 3>{-51036.0f, -45875.2f, -98000.0f}));
}

// The per-car entry alone: car 0 with its record's contacts.
class WheelEntry : public CarPassTest {
  protected:
    void SetUp() override {
        CarPassTest::SetUp();
        set_cars(1);
    }
    // The write handle is held in a local so that the record stays open while the emitter changes
    // it through the CarMarks view.
    Status emit() {
        auto record = session->car_records.write();
        return emit_car_particles(*session, CarMarks(record->data()));
    }
    // Gives the byte address of word w in contact k, as contact words are four bytes wide.
    std::size_t contact(std::size_t k, std::size_t w) const { return part(0) + ms::contacts[k] + 4 * w; }
};

// The second surface replaces the first when its chance exceeds the draw divided by 65536. From a
// random word of 0 the draw is 93, so 94/65536 takes it and 93/65536 does not: the comparison is
// strict.
TEST_F(WheelEntry, TheSecondSurfaceComesByItsChance) {
    namespace cw = ms::contact_word;
    struct Case {
        float chance;
        std::int32_t random;
        bool taken;
    };
    const Case cases[] = {{0.0f, 0, false}, {0.0f, -93, false},  {1.0f, 0, true}, {2.0f, 12345, true},
                          {94.0f / 65536, 0, true}, {93.0f / 65536, 0, false}};
    for (const Case& c : cases) {
        block().car_pass.write()->wheel_random = c.random;
        set_word(contact(0, cw::surface), 1);
        set_word(contact(0, cw::other_surface), 5);
        // The word after the other surface is its dust word, and it moves together with the
        // surface: both change or neither does.
        set_word(contact(0, cw::other_surface + 1), 66);
        set_f32(contact(0, cw::other_chance), c.chance);
        ASSERT_TRUE(emit().ok());
        EXPECT_EQ(word(contact(0, cw::surface)), c.taken ? 5u : 1u) << c.chance << " from " << c.random;
        EXPECT_EQ(word(contact(0, cw::dust_word)), c.taken ? 66u : 0u);
        // The dust word is cleared because a case that is not taken leaves it alone and would
        // otherwise show the 66 of the case before.
        set_word(contact(0, cw::dust_word), 0);
    }
    block().car_pass.write()->wheel_random = 0;
    const std::int32_t fifth = block().car_pass.read()->fifth_random;
    ASSERT_TRUE(emit().ok());
    // The first of the four draws takes 0 to 93, so three more steps from 93 give the final word.
    EXPECT_EQ(block().car_pass.read()->wheel_random, next_draw(next_draw(next_draw(93)))) << "four draws a call";
    EXPECT_EQ(block().car_pass.read()->fifth_random, next_draw(fifth)) << "one draw of the fifth record a call";
}

// The figure in the settings is multiplied in place on each call: 7 becomes 21, 63 and then 189.
// Calling the emitter twice in one frame would therefore triple it twice.
TEST_F(WheelEntry, TheFifthRecordAlternatesItsWheelAndTheFigureIsTripledOnce) {
    namespace cw = ms::contact_word;
    set_word(part(0) + ms::speed_figure, 7);
    std::vector<std::int32_t> wheels;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(emit().ok());
        wheels.push_back(block().car_pass.read()->wheel);
    }
    EXPECT_EQ(wheels, (std::vector<std::int32_t>{2, 3, 2}));
    EXPECT_EQ(word(part(0) + ms::speed_figure), 7u * 27);
    // The fifth contact's counter grows by the same amount each call and is never reset here, so
    // three calls leave three times that amount.
    EXPECT_EQ(word(contact(4, cw::counter)), 3u * 0x386A0);
    EXPECT_EQ(block().car_pass.read()->side_cross, (std::array<float, 3>{1.0f, 0.0f, 0.0f})) << "the body's vectors";
}

// Layout words are scaled by 65.536, so 1000 becomes 65536. The side is -500 x 65.536 + 8192 =
// -24576, which puts contact 1 at x = -24566 and contact 0 at 24586 once the car's x of 10 is
// added.
TEST_F(WheelEntry, TheWheelsAreLaidOutAndTurnedIntoTheWorld) {
    namespace cw = ms::contact_word;
    // axle_z_a, axle_z_b, side_x, contact_y
    set_word(part(0) + ms::contact_layout, 1000);
    set_word(part(0) + ms::contact_layout + 4, 1000);
    set_word(part(0) + ms::contact_layout + 8, static_cast<std::uint32_t>(-500));
    set_word(part(0) + ms::contact_layout + 12, 1000);
    place_car(0, {10.0f, 20.0f, 30.0f});
    ASSERT_TRUE(emit().ok());
    const float side = -500 * 65.536f + 8192.0f;  // negative: contacts 1 and 3 lie on the negative side
    EXPECT_FLOAT_EQ(f32(contact(1, cw::contact_point)), side + 10.0f);
    EXPECT_FLOAT_EQ(f32(contact(0, cw::contact_point)), -side + 10.0f);
    EXPECT_FLOAT_EQ(f32(contact(2, cw::contact_point + 2)), -65536.0f + 30.0f);
    // The height adds up several float terms that round on the way, so it is compared within 0.01
    // of its value of -478.2.
    EXPECT_NEAR(f32(contact(3, cw::contact_point + 1)), 65536.0f - 20299.2f - 45735.0f + 20.0f, 0.01f);
    EXPECT_EQ(block().car_pass.read()->box_x, static_cast<std::int32_t>(std::lround(-side)));
    EXPECT_EQ(block().car_pass.read()->box_z, 65536);
    // The emitter checks the matrix word itself, so a direct call is refused even though the whole
    // pass, with its own check, is not involved.
    set_word(part(0) + ms::matrix_car, 0);
    EXPECT_EQ(emit().error().text, "a car record without its block");
}

// A new entry takes the slot before the head and then becomes the head, which is what makes the
// newest entry come first when the ring is walked.
TEST_F(CarPassTest, ARingEntryStartsBeforeTheHead) {
    const std::uint32_t first = head();
    const std::uint32_t index = *emitters::start_ring_entry(block().ring, 2448, 0x123456, 19);
    EXPECT_EQ(index, entry(first)[rw::prev]);
    EXPECT_EQ(head(), index);
    EXPECT_EQ(live(), 1);
    const marks::RingEntry e = entry(index);
    EXPECT_EQ(e[rw::car_tag], 2448u);
    EXPECT_EQ(e[rw::rgb], 0x123456u);
    EXPECT_EQ(e[rw::kind], 19u);
    EXPECT_TRUE(*emitters::ring_has_room(block().ring));
    // The ring counts as full at 1022 live entries, and the emitters must ask for room before they
    // start an entry.
    fill_ring(1022);
    EXPECT_FALSE(*emitters::ring_has_room(block().ring));
    fill_ring(1021);
    // With 1021 entries the count still leaves room, so the refusal comes from the head value of 0
    // and not from a full ring.
    block().ring.variables.write()->head = 0;
    EXPECT_EQ(emitters::ring_has_room(block().ring).error().text, "a ring entry past the ring");
}

}  // namespace
}  // namespace zelk::effects
