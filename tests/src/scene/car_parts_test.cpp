// The car parts records: axle scaling and its limit, the wheels' transforms (the rear wheels
// never steer), the part and light bytes, cars skipped or refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "race/car_parts/car_parts.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::race {
namespace {

// Each test starts from a two-car race whose snapshots hold an identity matrix and model 5,
// changes a few bytes by offset and calls run(). The inputs view these vectors, so a byte changed
// after SetUp reaches the next run; resizing a vector would leave its view pointing at freed
// memory.
struct CarPartsTest : ::testing::Test {
    test::SceneTables tables;
    std::vector<std::uint8_t> snapshots = std::vector<std::uint8_t>(8 * snapshot_size, 0);
    // 34 records give model numbers 0 to 33, which makes 34 the first number refused.
    std::vector<std::uint8_t> models = std::vector<std::uint8_t>(34 * model_record_size, 0);
    std::vector<std::uint8_t> parts = std::vector<std::uint8_t>(8 * parts_record_size, 0);
    std::unique_ptr<Image<car_frame_size>> frame = std::make_unique<Image<car_frame_size>>();
    std::unique_ptr<Image<wheel_record_size>> wheels = std::make_unique<Image<wheel_record_size>>();
    x87::Matrix4 drawing;
    std::array<CarBlockWords, 8> blocks{};
    CarPartsInputs in;

    void SetUp() override {
        in.car_count = 2;
        // The low bits name the car's block. The places after the second stay 0, so raising the
        // count to 3 meets a car with no block.
        in.car_places = {0xCB000000u, 0xCB000001u};
        in.snapshots = snapshots;
        in.models = models;
        in.engine = tables.engine->bytes(0, engine_tables::payload_size);
        for (std::uint32_t car = 0; car < 2; ++car) {
            // A zero word here makes the car be skipped, so each car needs something nonzero to be
            // written at all.
            snap_u32(car, 492, 1);
            snap_u32(car, 328, 5);
            const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            std::memcpy(snapshots.data() + car * snapshot_size, identity, 64);
        }
        // 195 is added before scaling: 805 + 195 = 1,000.
        model_word(5, 52, 805);   // half track s(1,000) = 65,536
        model_word(5, 44, 1500);  // front axle
        model_word(5, 48, 1200);  // rear axle (negated)
        model_word(5, 56, 300);
    }
    void snap_u32(std::uint32_t car, std::size_t at, std::uint32_t v) {
        std::memcpy(snapshots.data() + car * snapshot_size + at, &v, 4);
    }
    void model_word(std::uint32_t model, std::size_t at, std::int32_t v) {
        std::memcpy(models.data() + model * model_record_size + at, &v, 4);
    }
    Status run() {
        CarPartsOutputs out{parts, *frame, *wheels, drawing, blocks};
        return car_parts(in, out);
    }
    std::vector<std::uint8_t> wheel(std::uint32_t w) const {
        // The four 64-byte matrices start at byte 272. The bytes are copied out, so a later run
        // can't change what a test kept.
        const auto bytes = wheels->bytes(272 + 64 * w, 64);
        return {bytes.begin(), bytes.end()};
    }
};

TEST(AxleScale, ThousandthsBecomeSixteenSixteenWithinTheirLimit) {
    // The scale is v x 65,536 / 1,000. 32,767,999 gives 2,147,483,582.46, cut to fit, while
    // 32,768,000 gives exactly 2^31, one past the largest int32. The negative side reaches one
    // step further because -2^31 still fits.
    EXPECT_EQ(*axle_scale(32767999), 2147483582);
    EXPECT_EQ(axle_scale(32768000).error().text, axle_scaling_faults);
    EXPECT_EQ(*axle_scale(-32768000), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(axle_scale(-32768001).error().text, axle_scaling_faults);
    EXPECT_EQ(*axle_scale(1000), 65536);
    EXPECT_EQ(*axle_scale(-1), -65) << "truncated toward zero";
}

TEST_F(CarPartsTest, AxleValuesFromTheModelRecord) {
    const auto model = std::span<const std::uint8_t>(models).subspan(5 * model_record_size, model_record_size);
    const AxleValues v = *axle_values(model);
    EXPECT_EQ(v.half_track, 65536);
    EXPECT_EQ(v.front, 98304);
    EXPECT_EQ(v.rear, -78643);
    // The two terms are scaled and cut separately: 300 gives 19,660 and 700 gives 45,875, so the
    // height is -26,215. Scaling -400 in one go would give -26,214.
    EXPECT_EQ(v.height, 19660 - 45875);
    model_word(5, 52, -195);
    EXPECT_EQ(axle_values(model)->half_track, 0);
    model_word(5, 60, 32768000);
    EXPECT_EQ(axle_values(model).error().text, axle_scaling_faults);
}

TEST_F(CarPartsTest, TheRearWheelsNeverSteer) {
    in.car_count = 1;  // the wheel record is the last car's
    snap_u32(0, 312, 0x2000);  // the front wheels spin an eighth of a turn
    ASSERT_TRUE(run().ok());
    std::vector<std::vector<std::uint8_t>> straight;
    for (std::uint32_t w = 0; w < 4; ++w) straight.push_back(wheel(w));
    snap_u32(0, 470, 0x1000);  // steering a sixteenth of a turn
    ASSERT_TRUE(run().ok());
    EXPECT_NE(wheel(0), straight[0]);
    EXPECT_NE(wheel(1), straight[1]);
    EXPECT_EQ(wheel(2), straight[2]);
    EXPECT_EQ(wheel(3), straight[3]);
    EXPECT_EQ(blocks[0].steering, 0x1000u);
    EXPECT_EQ(0, std::memcmp(parts.data(), wheels->bytes(272, 256).data(), 256)) << "the car's record holds them";
}

TEST_F(CarPartsTest, ACarWithNoPartsPresentKeepsLastFramesRecord) {
    snap_u32(1, 492, 0);
    std::fill(parts.begin() + parts_record_size, parts.begin() + 2 * parts_record_size, 0xEE);
    ASSERT_TRUE(run().ok());
    for (std::size_t b = 0; b < parts_record_size; ++b) ASSERT_EQ(parts[parts_record_size + b], 0xEE) << b;
    EXPECT_NE(parts[448 + 3], 0xEE) << "car 0 was written";
}

TEST_F(CarPartsTest, PartAndLightBytes) {
    std::uint8_t* s = snapshots.data();
    s[494] = 0xF0;  // s0
    s[495] = 0x0F;  // s1
    s[496] = 0x00;  // s2: t2 = 1
    s[497] = 0x01;  // s3: t3 = 0
    s[498] = 0xFC;  // U = ~0xFC & mask 2 & R = 0x03
    s[499] = 0x00;
    s[500] = 0xFF;  // R
    snap_u32(0, 464, 1);        // A
    snap_u32(0, 360, 0xFFFFFFFF);  // B
    snap_u32(0, 332, 3);
    const float level = 0.25f;
    std::memcpy(s + 352, &level, 4);
    in.masks = {0x01, 0xFF};
    in.light_floor = 0.5f;
    in.light_limit = 1.0f;  // snapshot float at 348 is 0: below it, so the lights show
    ASSERT_TRUE(run().ok());
    const std::uint8_t* r = parts.data();
    float light;
    std::memcpy(&light, r + 448, 4);
    EXPECT_EQ(light, 0.5f) << "raised to the floor";
    EXPECT_EQ(r[452], 1) << "kind 3 has lamps";
    // The first two bytes come out in swapped order, s1 before s0; the other two are 1 for a zero
    // source byte and 0 for a nonzero one.
    EXPECT_EQ((std::vector<std::uint8_t>(r + 460, r + 464)), (std::vector<std::uint8_t>{0x0F, 0xF0, 1, 0}));
    // g = (0x0F + 0xF0) mod 256 = 0xFF, times 4 mod 256 = 0xFC; light bits 0xFC x 32.
    std::uint32_t bits;
    std::memcpy(&bits, r + 456, 4);
    // The byte wraps before the multiplication: 0xFC x 32 = 8,064, where an unwrapped 0x3FC would
    // give 32,640.
    EXPECT_EQ(bits, 0xFCu * 32);
    EXPECT_EQ((std::vector<std::uint8_t>(r + 464, r + 470)), (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ((std::vector<std::uint8_t>(r + 470, r + 477)), (std::vector<std::uint8_t>{3, 3, 3, 3, 3, 3, 1}));
    EXPECT_EQ(blocks[0].mask, 0xFFu);
}

TEST_F(CarPartsTest, RefusedCarsAndBadHandles) {
    in.car_count = 0;
    EXPECT_EQ(run().error().text, no_race_cars);
    in.car_count = 9;
    EXPECT_EQ(run().error().text, no_race_cars);
    in.car_count = 3;
    EXPECT_EQ(run().error().text, no_race_cars) << "car 2 has no block";
    in.car_count = 2;
    snap_u32(1, 328, 34);
    EXPECT_EQ(run().error().text, model_past_records);
    // Car 1 still has the bad model number, yet car 0's snapshot is what gets reported, so that
    // check comes before car 1's model is refused.
    snapshots[502] = 2;
    EXPECT_EQ(run().error().text, snapshot_outside_drawing);
    // Block 8 is past the eight. A handle like this panics instead of returning an error, and does
    // so even though car 0's snapshot is still bad.
    in.car_places[1] = 0xCB000008u;
    EXPECT_THROW((void)run(), Panic);
}

}  // namespace
}  // namespace zelk::race
