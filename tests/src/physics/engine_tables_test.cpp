// The engine tables: permutation, noise, sine and arc tangent, the arithmetic tables, and the
// loaded car's performance run.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_fixture.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::physics::testing {
namespace {

namespace ep = sections::engine_parameters;

// The tests build the tables into the session, then check a copy of the engine block, the
// arithmetic tables beside it, or what the loaded car's run writes to the engine parameters.
class EngineTablesTest : public PhysicsTest {
  protected:
    // Returns a copy, so the bytes outlive the read handle and two builds can be compared. The
    // rounding mode is set on each call, so a plain built() goes back to mode 0 after a directed
    // one.
    std::vector<std::uint8_t> built(int mode = 0) {
        set_mode(mode);
        scene::build_engine_tables(session());
        auto block = session::read(session().engine_tables);
        return {block->all().begin(), block->all().end()};
    }
    // The view covers payload_size bytes, so the vector must hold a whole block as returned by
    // built(). The index counts floats, not bytes.
    static float sine(const std::vector<std::uint8_t>& block, std::uint32_t c) {
        return ImageCRef<engine_tables::payload_size>(block.data()).f32(engine_tables::sine_table_offset + 4 * c);
    }
};

TEST_F(EngineTablesTest, PermutationAndNoiseFollowTheSeed) {
    auto block = built();
    ImageCRef<engine_tables::payload_size> tables(block.data());
    std::vector<bool> seen(65536, false);
    // The 65,536 two-byte entries fill the bytes up to 0x20000, where the arc tangents start. As
    // there are as many entries as possible values, seeing every value also proves that none is
    // repeated.
    for (std::size_t k = 0; k < 65536; ++k) seen[tables.u16(2 * k)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 65536);
    // The first draw from 1,234,567 is 0x80096B43.
    EXPECT_EQ(tables.u8(0x27000), ((0x80096B43u >> 12) ^ 0x54u) & 0xFFu);
    EXPECT_EQ(built(), block);  // the same on every build
}

TEST_F(EngineTablesTest, TheTablesDrawFromTheSessionsGeneratorWord) {
    // An arbitrary start value; the build must overwrite it instead of drawing on from it.
    session().race.random_state[2] = 0xDEADBEEF;
    const auto block = built();
    // Started from 1,234,567 whatever it held, it keeps the noise bytes' last state.
    std::uint32_t state = scene::table_seed;
    // One draw for each byte from 0x27000 to the end of the payload. A further draw after the
    // noise, or a different number of noise bytes, would change the state expected here.
    for (std::size_t k = 0x27000; k < engine_tables::payload_size; ++k) math::next_random_masked(state);
    EXPECT_EQ(session().race.random_state[2], state);
    // A second start value has to lead to the same tables and the same final state.
    session().race.random_state[2] = 5;
    EXPECT_EQ(built(), block);
    EXPECT_EQ(session().race.random_state[2], state);
}

TEST_F(EngineTablesTest, ArcTangentEntriesStayNearTheTrueAngle) {
    auto block = built();
    ImageCRef<engine_tables::payload_size> tables(block.data());
    EXPECT_EQ(tables.u16(0x20000), 0);
    // The slope 4095/4096 lies just under an eighth of a turn, which is 8192 when a turn is
    // 65,536. Its true angle is about 8190.7, and as entries are multiples of 16, the checks leave
    // 8176 as the one value possible.
    std::uint16_t last = tables.u16(0x20000 + 2 * 4095);
    EXPECT_LT(last, 8192);
    EXPECT_GT(last, 8100);
    for (std::uint32_t a = 0; a < 4096; ++a) {
        std::uint16_t entry = tables.u16(0x20000 + 2 * a);
        ASSERT_EQ(entry % 16, 0) << a;
        double truth = std::atan(a / 4096.0) / (2 * M_PI) * 65536.0;
        // The tolerance is one step of 16, because an entry has its low four bits clear.
        ASSERT_NEAR(entry, truth, 16.0) << a;
    }
}

TEST_F(EngineTablesTest, SineEntriesWithinOneStepOfTheTrueSine) {
    auto block = built();
    // Near the zeros of the sine the angle's own double rounding (a few 1e-16) bounds the error.
    constexpr long double angle_error = 4.0e-16L;
    for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c) {
        long double truth = sinl(3.14159265358979323846264338327950288L * c / 2048.0L);
        float entry = sine(block, c);
        // The gap to the next float above the entry's size. At an entry of 0 this is the smallest
        // denormal, far too strict, which is why the fixed angle error takes over near the zeros.
        float step = std::nextafter(std::fabs(entry), 2.0f) - std::fabs(entry);
        ASSERT_LE(std::fabs(static_cast<long double>(entry) - truth), std::max<long double>(step, angle_error)) << c;
    }
    EXPECT_EQ(sine(block, 1024), 1.0f);
    // 4096 entries make a turn, so the extra quarter lets an index be moved on by 1024, which
    // turns a sine into a cosine, without wrapping.
    EXPECT_EQ(sine(block, 4096 + 1023), sine(block, 1023));  // the last quarter repeats the first
}

TEST_F(EngineTablesTest, DirectedModesTakeTheSineInsideOne) {
    const float inside = std::nextafter(1.0f, 0.0f);
    struct Case {
        int mode;
        float top, bottom;
    };
    // Mode 1 rounds down, 2 up and 3 toward zero. A peak just short of 1 therefore stays below it
    // in modes 1 and 3, while the trough reaches -1.0 in mode 1 alone.
    for (Case c : {Case{1, inside, -1.0f}, Case{2, 1.0f, -inside}, Case{3, inside, -inside}}) {
        auto block = built(c.mode);
        EXPECT_EQ(sine(block, 1024), c.top) << c.mode;
        EXPECT_EQ(sine(block, 3072), c.bottom) << c.mode;
    }
}

TEST_F(EngineTablesTest, ArithmeticTables) {
    // Called for its effect on the session, with the returned block ignored: the same build also
    // fills the arithmetic tables.
    built();
    namespace at = sections::arithmetic_tables;
    auto tables = session().arithmetic_tables.read();
    EXPECT_EQ(tables->f32(at::one), 1.0f);
    // From here word 206 + n holds 1 / n: word 207 is 1/1, word 208 is 1/2 and word 461 is 1/255.
    EXPECT_EQ(tables->f32(at::word(207)), 1.0f);
    EXPECT_EQ(tables->f32(at::word(208)), 0.5f);
    EXPECT_EQ(tables->f32(at::word(461)), static_cast<float>(1.0 / 255.0));
    EXPECT_EQ(tables->f32(at::word(462)), 1.0f);   // sqrt(256 / 256)
    EXPECT_EQ(tables->f32(at::word(718)), 0.0f);   // the f32 of bits 0
    EXPECT_EQ(tables->f32(at::word(718 + 127)), 1.0f);
    // The entries fit the square root of the float whose exponent field is n and whose other bits
    // are 0. Field 129 stands for 4.0, so the entry is 2.0.
    EXPECT_EQ(tables->f32(at::word(718 + 129)), 2.0f);
}

TEST_F(EngineTablesTest, PerformanceRunKeepsTheCarAndUnreachedTimes) {
    // The values all differ from one another, so a field put back from the wrong place would show.
    car([](CarImage c) {
        c.set_f32(car::front_wheel_speed, 1.5f);
        c.set_f32(car::rear_wheel_speed, 2.5f);
        c.set_f32(car::forward_speed, 3.5f);
        c.set_i32(car::gear, 2);
        c.set_f32(car::engine_speed, 1234.0f);
        c.set_u8(car::gearbox_kind, 0);
    });
    {
        auto engine = session().engine_parameters.write();
        // Speeds this high are never reached in the run. The time starts at 7.0 so that the 0.0
        // expected later must have been written by the run and not left over.
        engine->set_f32(ep::target_speeds, 1.0e9f);
        engine->set_f32(ep::target_speeds + 4, 2.0e9f);
        engine->set_f32(ep::target_times, 7.0f);
        engine->set_u32(ep::power_grade, std::bit_cast<std::uint32_t>(1.0f));
    }
    ASSERT_TRUE(scene::fill_engine_tables(session()).ok());
    work([](CarWork& w) {
        EXPECT_EQ(w.car.f32(car::front_wheel_speed), 1.5f);
        EXPECT_EQ(w.car.f32(car::rear_wheel_speed), 2.5f);
        EXPECT_EQ(w.car.f32(car::forward_speed), 3.5f);
        EXPECT_EQ(w.car.i32(car::gear), 2);
        EXPECT_EQ(w.car.f32(car::engine_speed), 1234.0f);
        EXPECT_EQ(w.car.u8(car::gearbox_kind), 0);
        EXPECT_EQ(w.engine.f32(ep::target_times), 0.0f);
        EXPECT_EQ(w.engine.f32(ep::target_times + 4), 0.0f);
        // The curve's last point is 20 steps before the end; the top speed is the end's.
        EXPECT_NE(w.engine.f32(ep::speed_curve + 4 * 249), 0.0f);
        EXPECT_NE(w.engine.f32(ep::top_speed), w.engine.f32(ep::speed_curve));
        // The run's curve starts in gear 1, although the car was in gear 2 before it and is again
        // afterwards.
        EXPECT_EQ(w.engine.i32(ep::gear_curve), 1);
    });
}

TEST_F(EngineTablesTest, PerformanceRunErrorEndsIt) {
    test::SpecRow row;
    // The first value past the last accepted kind, 3. The run's error has to come out of
    // fill_engine_tables with its text unchanged.
    row.drive_kind = 4;
    test::write_spec(session(), 0, row);
    auto status = scene::fill_engine_tables(session());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a drive kind past 3");
    EXPECT_NE(sine(built(), 1024), 0.0f);  // the tables are built before the run
}

}  // namespace
}  // namespace zelk::physics::testing
