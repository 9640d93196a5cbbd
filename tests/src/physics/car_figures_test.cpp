// Car figures: the model row copied into the records, the gear ratio series and the car's
// per-step counters.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/car_figures.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

namespace ep = sections::engine_parameters;

// Checks three stages of a car's figures: a table row spread over the car, engine and physics
// records, the gear ratio series made from those records, and the counters that move once a step.
// The table tests write a row into the session, load it for a model number, and read the records
// back inside a work call, so the row must be written before the load. The ratio tests put a load
// in front of the fill, because the fill takes its speeds, gear count and revs from what the load
// left behind. The counter test needs no session and ticks a bare car image.
class SpecsTest : public PhysicsTest {
  protected:
    // The model number goes into the car first, because load_car_specs takes only the table and
    // the work records and so must find the model there. The status is handed back unasserted,
    // which lets the refusal test look at its error.
    Status load(std::uint32_t model) {
        car([&](CarImage c) { c.set_u32(car::model, model); });
        // The SpecTable is made anew over the session's own table at this call, so a row written
        // just before load is the row that gets read.
        return work([&](CarWork& w) { return load_car_specs(SpecTable(session().tables.car_list), w); });
    }
};

TEST_F(SpecsTest, LoadsTheModelRowIntoTheRecords) {
    ASSERT_TRUE(load(0).ok());
    work([](CarWork& w) {
        EXPECT_EQ(w.car.u32(car::drive_kind), 0u);
        EXPECT_EQ(w.car.f32(car::engine_speed_max), 8500.0f);
        EXPECT_EQ(w.car.f32(car::rated_copy), 0.85f);
        EXPECT_EQ(w.engine.f32(ep::gear_speeds), 39.0f);
        // Four floats sit side by side here, so byte 12 is the fourth. The ratio tests show the
        // order: short gearing's first and top speed (39 and 109), then long gearing's (54 and
        // 146).
        EXPECT_EQ(w.engine.f32(ep::gear_speeds + 12), 146.0f);
        EXPECT_EQ(w.engine.f32(ep::upshift), 0.95f);
        // The factors are widened to double, multiplied, and rounded to float once. A product made
        // in float throughout could differ in its last bit, and EXPECT_EQ would then fail.
        EXPECT_EQ(w.engine.f32(ep::downshift_target), static_cast<float>(double{0.95f} * double{0.9f}));
        EXPECT_EQ(w.engine.f32(ep::downshift_revs), static_cast<float>(double{0.6f} + double{0.1f}));
        // The torque scale is output x 8500 / rated revs. With rated revs of 8500 it comes out as
        // the output itself, 206.
        EXPECT_EQ(w.engine.f32(ep::torque_scale), static_cast<float>(206.0 * 8500.0 / 8500.0));
        EXPECT_EQ(w.record.f32(record::highest_revs), static_cast<float>(8500.0 * double{1.2f}));
        // The curve is nine floats, so byte 16 is its fifth point and byte 32, checked next, its
        // last.
        EXPECT_EQ(w.record.f32(record::torque_curve + 16), 0.8f);
        EXPECT_EQ(w.record.f32(record::torque_curve + 32), 0.98f);
        EXPECT_EQ(w.record.u32(record::gear_count), 7u);
        EXPECT_EQ(w.record.f32(record::handbrake), 9.8f);
        EXPECT_EQ(w.record.f32(record::brake), static_cast<float>(2.0 * double{9.8f}));
        EXPECT_EQ(w.record.f32(record::wheelbase), 2.4f);
        EXPECT_EQ(w.record.f32(record::idle_revs), 3000.0f);
        EXPECT_EQ(w.record.f32(record::stall_revs), 3100.0f);
        EXPECT_EQ(w.record.f32(record::downforce_base), 0.1f);
    });
}

TEST_F(SpecsTest, RevMarksComeFromTheRowOnlyForTheExtraCars) {
    test::SpecRow row;
    row.rev_marks = {1900, 2010, 852};
    test::write_spec(session(), 23, row);
    // Models 22 and 23 get the same row, so a difference between the two loads can come only from
    // the model number: 23 takes the row's marks and 22 does not.
    test::write_spec(session(), 22, row);
    ASSERT_TRUE(load(23).ok());
    work([](CarWork& w) {
        // Marks are divided by 1000 and kept in 16.16, rounded to nearest: 1.9 x 65,536 =
        // 124,518.4 gives 124,518. The third is 55,836.7 and rounds up to 55,837.
        EXPECT_EQ(w.record.i32(record::rev_marks), 124518);
        EXPECT_EQ(w.record.i32(record::rev_marks + 8), 55837);  // 852 / 1000 in 16.16
    });
    ASSERT_TRUE(load(22).ok());
    work([](CarWork& w) {
        // The regular cars' marks 1900, 1600 and 900 from the physics record.
        EXPECT_EQ(w.record.i32(record::rev_marks), 124518);
        // The first mark is 1900 in both sources and cannot tell them apart; this one can. 1.6 x
        // 65,536 = 104,857.6 rounds to 104,858, while the row's 2010 would give 131,727.
        EXPECT_EQ(w.record.i32(record::rev_marks + 4), 104858);
        EXPECT_EQ(w.record.i32(record::rev_marks + 8), 58982);
    });
}

TEST_F(SpecsTest, ModelsPastTheTableReadTheLastRow) {
    test::SpecRow row;
    row.rated_revs = 7000;
    // Row 33 is the last of the table's 34, so model 40 is read as 33 and takes the 7000 written
    // here instead of being refused.
    test::write_spec(session(), 33, row);
    ASSERT_TRUE(load(40).ok());
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::engine_speed_max), 7000.0f); });
}

TEST_F(SpecsTest, ClampsLowRevsGearSpeedsAndGearCounts) {
    test::SpecRow row;
    // 900 lies under the least top engine speed of 1000, so the car gets 1000 while other figures
    // still work from 900.
    row.rated_revs = 900;
    // Only the first speed is out of range: 5 is raised to the least gear speed, 8. The gear count
    // of 9 below is cut to 7.
    row.gear_speeds = {5, 109, 54, 146};
    row.gear_count = 9;
    test::write_spec(session(), 0, row);
    ASSERT_TRUE(load(0).ok());
    work([](CarWork& w) {
        EXPECT_EQ(w.car.f32(car::engine_speed_max), 1000.0f);
        // The highest revs and the torque scale use the unclamped 900.
        EXPECT_EQ(w.record.f32(record::highest_revs), static_cast<float>(900.0 * double{1.2f}));
        // 206 x 8500 / 900 is about 1945.6; the clamped 1000 would have given 1751, so the two
        // readings cannot be confused.
        EXPECT_EQ(w.engine.f32(ep::torque_scale), static_cast<float>(206.0 * 8500.0 / 900.0));
        EXPECT_EQ(w.engine.f32(ep::gear_speeds), 8.0f);
        EXPECT_EQ(w.record.u32(record::gear_count), 7u);
    });
    row.gear_count = 1;
    // The row is a local value, so its new gear count reaches the loader only after it is written
    // to the table again. A count of 1 is then raised to 3.
    test::write_spec(session(), 0, row);
    ASSERT_TRUE(load(0).ok());
    work([](CarWork& w) { EXPECT_EQ(w.record.u32(record::gear_count), 3u); });
}

TEST_F(SpecsTest, DriveKindsPickTheirLeastRevs) {
    struct Case {
        std::uint32_t kind;
        float idle;
    };
    // Kind 3 has no entry of its own and takes kind 2's.
    for (Case c : {Case{0, 3000.0f}, Case{1, 2000.0f}, Case{2, 0.7f}, Case{3, 0.7f}}) {
        test::SpecRow row;
        row.drive_kind = c.kind;
        test::write_spec(session(), 0, row);
        // The model stays 0 and only its row changes, so each load has to overwrite the idle revs
        // that the previous kind left in the record.
        ASSERT_TRUE(load(0).ok()) << c.kind;
        work([&](CarWork& w) { EXPECT_EQ(w.record.f32(record::idle_revs), c.idle) << c.kind; });
    }
}

TEST_F(SpecsTest, DriveKindPastThreeWritesNothing) {
    test::SpecRow row;
    row.drive_kind = 4;
    test::write_spec(session(), 0, row);
    auto before_record = session::physics_record_ref(session())->all();
    // The bytes are copied because the comparison needs the record as it was before the load; a
    // view of the live record would show any write on both sides and prove nothing.
    std::vector<std::uint8_t> record_bytes(before_record.begin(), before_record.end());
    auto status = load(0);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a drive kind past 3");
    auto after = session::physics_record_ref(session())->all();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), record_bytes.begin()));
    // This test has loaded nothing successfully, so the top engine speed is still 0. A loader that
    // wrote the car before checking the drive kind would leave the row's revs here.
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::engine_speed_max), 0.0f); });
}

// The figures the Session is built with drive every model: finite revs, torque and gear ratios
// within the table's ranges, and the rows the game has always had for models 0, 2 and 23 (model
// 0's is the row the tests write).
TEST_F(SpecsTest, TheBuiltTableGivesEveryModelFiguresToDriveBy) {
    // A second session supplies the table as it is built, since the fixture's own table holds the
    // row the tests write for model 0.
    const auto built = session::build_session();
    const auto& table = built->tables.car_list;
    const auto mine = session().tables.car_list.all();
    const auto theirs = table.all();
    // Model 0's row is compared in two stretches, bytes 0 to 15 and 40 to 175. Bytes 16 to 39 may
    // differ between the two tables.
    EXPECT_TRUE(std::equal(theirs.begin(), theirs.begin() + 16, mine.begin()));
    EXPECT_TRUE(std::equal(theirs.begin() + 40, theirs.begin() + 176, mine.begin() + 40));
    // From here load reads the built table. The copy has to follow the comparison above, because
    // it overwrites the test row being compared.
    session().tables.car_list = table;
    for (std::uint32_t model = 0; model < 34; ++model) {
        ASSERT_TRUE(load(model).ok()) << model;
        work([&](CarWork& w) {
            const float revs = w.car.f32(car::engine_speed_max);
            EXPECT_TRUE(revs >= 5500.0f && revs <= 9500.0f) << model << ": " << revs;
            const float torque = w.engine.f32(ep::torque_scale);
            EXPECT_TRUE(std::isfinite(torque) && torque > 0.0f) << model;
            const std::uint32_t gears = w.record.u32(record::gear_count);
            EXPECT_TRUE(gears >= 5 && gears <= 7) << model;
            EXPECT_LE(w.car.u32(car::drive_kind), 1u) << model;
            // The fill uses the gear speeds and count that the load has just put in the records,
            // so it must come second. Gearing 2 takes the midpoint between the short and long
            // speeds.
            ASSERT_TRUE(fill_gear_ratios(2, w, revs).ok()) << model;
            const float first = w.record.f32(record::ratio_of(1));
            const float top = w.record.f32(record::ratio_of(static_cast<int>(gears)));
            // A ratio is speed over revs, so it grows with the gear and first must lie below top.
            // A zero or missing rev figure would show up as a ratio that is not finite.
            EXPECT_TRUE(std::isfinite(top) && first > 0.0f && first < top) << model;
        });
    }
    struct Told {
        std::uint32_t model, drive, gears;
        float revs, output, upshift;
    };
    // An upshift of 0 marks a figure that is not told, and its check is skipped below; model 23
    // uses this.
    for (const Told& t : {Told{2, 1, 6, 6100, 244, 0.87f}, Told{23, 1, 7, 7000, 320, 0.0f}}) {
        ASSERT_TRUE(load(t.model).ok());
        work([&](CarWork& w) {
            EXPECT_EQ(w.car.u32(car::drive_kind), t.drive) << t.model;
            EXPECT_EQ(w.record.u32(record::gear_count), t.gears) << t.model;
            EXPECT_EQ(w.car.f32(car::engine_speed_max), t.revs) << t.model;
            // Model 2 gives 244 x 8500 / 6100 = 340, and model 23 gives 320 x 8500 / 7000, about
            // 388.6.
            EXPECT_EQ(w.engine.f32(ep::torque_scale), static_cast<float>(t.output * 8500.0 / t.revs)) << t.model;
            if (t.upshift != 0.0f) {
                EXPECT_EQ(w.engine.f32(ep::upshift), t.upshift);
            }
        });
    }
    // The loop above ended on model 23, so model 2 must be loaded again before its torque curve is
    // read.
    ASSERT_TRUE(load(2).ok());
    work([](CarWork& w) {
        const std::array<float, 9> curve{0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 0.9f, 0.6f};
        for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(w.record.f32(record::torque_curve + 4 * k), curve[k]) << k;
    });
}

class GearRatiosTest : public PhysicsTest {
  protected:
    // Writes model 0's row with the given gear count, loads it, fills the ratios and returns a
    // copy of the nine slots, so that tests can compare several runs. Slot 0 is reverse, slot 1
    // neutral and slot g + 1 forward gear g. A mode must be set before the call, as the fill
    // happens inside it.
    std::array<float, 9> ratios(std::uint32_t count, std::int32_t gearing) {
        test::SpecRow row;
        row.gear_count = count;
        test::write_spec(session(), 0, row);
        std::array<float, 9> out{};
        work([&](CarWork& w) {
            EXPECT_TRUE(load_car_specs(SpecTable(session().tables.car_list), w).ok());
            auto filled = fill_gear_ratios(gearing, w, w.car.f32(car::engine_speed_max));
            EXPECT_TRUE(filled.ok());
            // A failed fill holds no count to read, so the result is opened only after the check;
            // EXPECT_TRUE alone would carry on into it.
            if (filled.ok()) {
                EXPECT_EQ(*filled, count);
            }
            for (std::size_t k = 0; k < 9; ++k) out[k] = w.record.f32(record::gear_ratios + 4 * k);
        });
        return out;
    }
};

TEST_F(GearRatiosTest, ForwardGearsRunInEqualStepsFromFirstToTop) {
    auto r = ratios(7, 0);
    // A ratio is speed / 2.25 / revs: 39 gives about 0.002039 for first gear, and 109 gives about
    // 0.005699 for top.
    float first = static_cast<float>(39.0 / double{2.25f} / 8500.0);
    float top = static_cast<float>(109.0 / double{2.25f} / 8500.0);
    EXPECT_EQ(r[2], first);
    // Reverse is first gear's ratio with the sign turned, and neutral has a small ratio of its
    // own, 0.001, rather than 0.
    EXPECT_EQ(r[0], -first);
    EXPECT_EQ(r[1], 0.001f);
    EXPECT_NEAR(r[8], top, 1e-9);
    // Seven gears have six gaps between them, so the step is about 0.00061 and second gear comes
    // to about 0.002649.
    double step = (double{top} - first) / 6.0;
    for (int gear = 2; gear <= 7; ++gear) EXPECT_NEAR(r[gear + 1], first + step * (gear - 1), 1e-9) << gear;
}

TEST_F(GearRatiosTest, ShortCountsRepeatOrContinueTheSeries) {
    auto five = ratios(5, 2);
    EXPECT_EQ(five[7], five[6]);  // gear 6 repeats gear 5
    EXPECT_EQ(five[8], five[6]);  // and so does gear 7
    auto three = ratios(3, 2);
    // With three gears, slots 3 and 4 are gears 2 and 3. Their difference is the step that gears 4
    // and 5 must go on with, after which the series stops growing and repeats gear 5.
    double step = double{three[4]} - three[3];
    EXPECT_NEAR(three[5], three[4] + step, 1e-9);  // gear 4 continues past the top gear
    EXPECT_NEAR(three[6], three[5] + step, 1e-9);  // gear 5 too
    EXPECT_EQ(three[7], three[6]);
    EXPECT_EQ(three[8], three[6]);
}

TEST_F(GearRatiosTest, GearingPicksShortLongOrMidpointSpeeds) {
    float short_first = ratios(7, 0)[2];
    float long_first = ratios(7, 4)[2];
    float mid_first = ratios(7, 2)[2];
    EXPECT_EQ(short_first, static_cast<float>(39.0 / double{2.25f} / 8500.0));
    EXPECT_EQ(long_first, static_cast<float>(54.0 / double{2.25f} / 8500.0));
    // Gearing 2 lies halfway between short and long: (39 + 54) / 2 = 46.5.
    EXPECT_EQ(mid_first, static_cast<float>(46.5 / double{2.25f} / 8500.0));
}

TEST_F(GearRatiosTest, CountAboveSevenIsRefusedAndLeavesTheTable) {
    work([](CarWork& w) {
        // The loader cuts gear counts to 7, so the record is set directly to reach the fill's own
        // check.
        w.record.set_u32(record::gear_count, 8);
        // 123 is a mark in the first slot; it survives only if the count is checked before the
        // table is written.
        w.record.set_f32(record::gear_ratios, 123.0f);
        auto filled = fill_gear_ratios(2, w, 8500.0f);
        ASSERT_FALSE(filled.ok());
        EXPECT_EQ(filled.error().text, "a gear count above 7 (past g_gearRatios)");
        EXPECT_EQ(w.record.f32(record::gear_ratios), 123.0f);
    });
}

TEST_F(GearRatiosTest, DirectedModesRoundTheSeriesTheirWay) {
    set_mode(1);
    auto down = ratios(7, 1);
    set_mode(2);
    auto up = ratios(7, 1);
    // The comparison starts at first gear, because reverse is a negated ratio and would turn the
    // order round. Rounding may leave some gears equal in both modes, so only first gear is
    // required to differ.
    for (std::size_t k = 2; k < 9; ++k) EXPECT_LE(down[k], up[k]) << k;
    EXPECT_LT(down[2], up[2]);
}

TEST(TickCarCounters, CountsAsTheRecordSays) {
    Image<blocks::car_size> image;
    CarImage c(image);
    c.set_u32(car::drive_cut, 2);
    c.set_u32(car::countdown_396, 0);
    // The rising count moves only once it is past 1: here 1 must stay 1, and further down 2
    // becomes 3.
    c.set_u32(car::rising_count, 1);
    c.set_i32(car::start_clock, 1000);
    c.set_u32(car::step_count, 7);
    c.set_f32(car::running_source, 3.0f);
    // The source of 3 is above the kept 2, so the tick must raise the maximum to 3.
    c.set_f32(car::running_max, 2.0f);
    tick_car_counters(c, mode_single);
    EXPECT_EQ(c.u32(car::drive_cut), 1u);
    EXPECT_EQ(c.u32(car::countdown_396), 0u);  // stops at 0
    EXPECT_EQ(c.u32(car::rising_count), 1u);   // 1 stays
    EXPECT_EQ(c.u32(car::step_count), 7u);     // kept outside the simulation mode
    EXPECT_EQ(c.f32(car::running_max), 3.0f);

    c.set_u32(car::rising_count, 2);
    tick_car_counters(c, mode_simulation);
    EXPECT_EQ(c.u32(car::rising_count), 3u);
    EXPECT_EQ(c.u32(car::step_count), 8u);  // neutral, state bits not all set
    // 0x1E sets bits 1 to 4 together. In the simulation mode that clears the step count, which had
    // been rising while the bits were not all set.
    c.set_u32(car::state_bits, 0x1E);
    tick_car_counters(c, mode_simulation);
    EXPECT_EQ(c.u32(car::step_count), 0u);
    c.set_u32(car::step_count, 5);
    // One below the 1000 used so far is enough to clear the step count, and this happens in the
    // single mode too, where the count otherwise stands still.
    c.set_i32(car::start_clock, 999);
    tick_car_counters(c, mode_single);
    EXPECT_EQ(c.u32(car::step_count), 0u);
    // At its largest value the count stays put; one more step would wrap it to 0.
    c.set_u32(car::rising_count, 0xFFFFFFFFu);
    tick_car_counters(c, mode_single);
    EXPECT_EQ(c.u32(car::rising_count), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zelk::physics::testing
