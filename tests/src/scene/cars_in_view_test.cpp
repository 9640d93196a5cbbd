// The race cars of a view: the lights word, the viewed car seen from outside, the view cone and
// the car jobs under the shared drawing state's lock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "race/frame_draw/cars_in_view.hpp"

namespace zelk::race::frame_draw {
namespace {

constexpr std::uint32_t handle(std::uint32_t car) {
    return 0xCB000000u | car;
}

// A race of `count` cars, place n holding car n, every snapshot there with a driver.
CarsInView race_of(std::uint32_t count) {
    // A count above eight is stored as given, but only eight places and snapshots are filled, so
    // the arrays are never overrun. Light colours differ by car: car 1 gets 0x112234.
    CarsInView cars;
    cars.race_cars = count;
    for (std::uint32_t n = 0; n < count && n < 8; ++n) {
        cars.places[n] = handle(n);
        cars.snapshots[n] = CarInViewSnapshot{1, 0, {0, 0, 0}, 0x112233 + n};
    }
    return cars;
}

std::uint32_t cars_drawn(PlainSlot& slot) {
    // cars_drawn is an offset in the whole slot, so the start of this cell's payload is taken off.
    return slot.read<PlainCell::FrameCounts>()->u32(plain_slot::cars_drawn - payload_at(PlainCell::FrameCounts));
}

TEST(CarLightBits, DriversLightsOredWithTheLampCount) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> cars;  // driver kind, lights on
        std::int32_t lamps, word;
    };
    // A car without a driver adds nothing, even with its lights on. Two drivers' 1 and 2 join to
    // 3, and in the third case 2 from the driver and 1 from the lamp count give 3.
    const std::vector<Case> cases = {
        {"no driver: only the lamps", {{0, 1}}, 4, 4},
        {"two drivers' lights", {{1, 1}, {2, 2}}, 0, 3},
        {"lights and lamps", {{1, 2}, {0, 1}}, 1, 3},
        {"nothing lit", {{1, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        CarsInView cars = race_of(static_cast<std::uint32_t>(c.cars.size()));
        for (std::size_t n = 0; n < c.cars.size(); ++n) {
            cars.snapshots[n]->driver_kind = c.cars[n].first;
            cars.snapshots[n]->lights_on = c.cars[n].second;
        }
        LampWork lamps;
        lamps.lamp_count = c.lamps;
        ASSERT_TRUE(gather_car_light_bits(cars, lamps).ok()) << c.name;
        EXPECT_EQ(lamps.lights_word, c.word) << c.name;
    }
}

TEST(CarLightBits, RefusesBadRaces) {
    struct Case {
        const char* name;
        void (*spoil)(CarsInView&);
        std::string_view text;
    };
    // In the last two cases car 0 is good and car 1 is not, yet the word keeps 77: it must not be
    // written until the whole race has been gone through.
    const std::vector<Case> cases = {
        {"nine cars", [](CarsInView& c) { c.race_cars = 9; }, more_than_eight},
        {"an empty place", [](CarsInView& c) { c.places[1] = 0; }, no_snapshot_place},
        {"no snapshot", [](CarsInView& c) { c.snapshots[1].reset(); }, snapshot_outside},
    };
    for (const Case& c : cases) {
        CarsInView cars = race_of(2);
        c.spoil(cars);
        LampWork lamps;
        lamps.lights_word = 77;
        const Status got = gather_car_light_bits(cars, lamps);
        ASSERT_FALSE(got.ok()) << c.name;
        EXPECT_EQ(got.error().text, c.text) << c.name;
        EXPECT_EQ(lamps.lights_word, 77) << c.name << ": nothing written";
    }
}

TEST(ViewedCarOutside, BitFiveOfTheViewedCarsWord) {
    struct Case {
        const char* name;
        std::uint32_t course_drawing, view_slot, word;
        bool outside;
        std::uint32_t place;
    };
    // Players' cars: slot 0 shows place 2, slot 1 place 0, slots 2 and 3 base 1 + slot.
    const std::vector<Case> cases = {
        {"outside", 1, 0, 0x21, true, 2},
        {"inside", 1, 0, 0x11, false, 2},
        {"course drawing 2", 2, 0, 0x21, false, 0},
        {"slot 4", 1, 4, 0x21, false, 0},
        {"slot 2 by the base", 1, 2, 0x21, true, 3},
        {"slot 3 past the race's cars", 1, 3, 0x21, false, 4},
    };
    for (const Case& c : cases) {
        CarsInView cars = race_of(4);
        auto slot = std::make_unique<PlainSlot>();
        for (std::uint32_t car = 0; car < 8; ++car) slot->write<PlainCell::CarDraw>()->set_u32(4 * car, c.word);
        const ViewedCar got = viewed_car_outside(cars, {c.course_drawing, c.view_slot, {2, 0}, 1}, *slot);
        EXPECT_EQ(got.outside, c.outside) << c.name;
        EXPECT_EQ(got.car, c.place) << c.name;
    }
}

TEST(RoundViewPoint, ByTheThreadsMode) {
    const std::array<x87::X87Extended, 3> values{x87::f64_to_f80(2.5), x87::f64_to_f80(-1.5),
                                                 x87::f64_to_f80(3e10)};
    // Halves go to the even neighbour: 2.5 to 2 and -1.5 to -2. A value outside 32 bits, like
    // 3e10, becomes 0x80000000, as does a NaN, and neither disturbs the other coordinates.
    EXPECT_EQ(round_view_point(values), (std::array<std::int32_t, 3>{2, -2, static_cast<std::int32_t>(0x80000000u)}));
    const std::array<x87::X87Extended, 3> nan{x87::f64_to_f80(std::numeric_limits<double>::quiet_NaN()),
                                              x87::f64_to_f80(7.0), x87::f64_to_f80(-0.25)};
    EXPECT_EQ(round_view_point(nan), (std::array<std::int32_t, 3>{static_cast<std::int32_t>(0x80000000u), 7, 0}));
}

struct CarSeenTest : ::testing::Test {
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CarsInView cars = race_of(3);
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    CarSeenWork work;
    std::vector<std::uint32_t> drawn;
    CarSeenView view() {
        // Only the first 15 floats are passed. The callback just notes each car it is handed, so
        // an empty list means the car was left out.
        return {std::span<const float, 15>(matrix.data(), 15), 1.0,
                [this](std::uint32_t car) {
                    drawn.push_back(car);
                    return ok();
                }};
    }
    // Whether car 1 at (x, 0, z) is drawn with widening w.
    bool seen(std::int32_t x, std::int32_t z, double w = 1.0) {
        cars.snapshots[1]->position = {x, 0, z};
        // Without this a car drawn by an earlier call would count as seen now.
        drawn.clear();
        CarSeenView v = view();
        v.widening = w;
        EXPECT_TRUE(draw_car_if_seen(cars, v, work, *slot, 1).ok());
        return !drawn.empty();
    }
};

TEST_F(CarSeenTest, TheConeEdges) {
    struct Case {
        const char* name;
        std::int32_t x, z;
        double w;
        bool drawn;
    };
    // A car is drawn when z is at least -0x40000 and a = |x| - 0x80000 is below w times z. With w
    // = 1 and z = 1,000, a = 999 passes and 1,000 does not; with w = 1.5 the limit moves to 1,500.
    // At 0x40001 behind, a = -0x80000 is still below z, so the depth limit alone refuses it.
    const std::vector<Case> cases = {
        {"0x40000 behind", 0, -0x40000, 1.0, true},
        {"0x40001 behind", 0, -0x40001, 1.0, false},
        {"just inside the side", 0x80000 + 1000 - 1, 1000, 1.0, true},
        {"on the side", 0x80000 + 1000, 1000, 1.0, false},
        {"on the other side", -(0x80000 + 1000), 1000, 1.0, false},
        {"widened: w z above a", 0x80000 + 1499, 1000, 1.5, true},
        {"widened: w z at a", 0x80000 + 1500, 1000, 1.5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(seen(c.x, c.z, c.w), c.drawn) << c.name;
}

TEST_F(CarSeenTest, ADrawnCarIsCountedKeptAndHandedOn) {
    matrix[12] = 100;  // moved by the view's translation
    cars.snapshots[1]->position = {5, 6, 7000};
    ASSERT_TRUE(draw_car_if_seen(cars, view(), work, *slot, 9).ok()) << "car 9 is car 1";
    EXPECT_EQ(drawn, std::vector<std::uint32_t>{1});
    EXPECT_EQ(work.current_car, 1u);
    EXPECT_EQ(work.light_colour, 0x112234u);
    // Bytes 32 to 43, after the eight cars' words, hold the position as the view sees it: 5 + 100
    // = 105 in x, with y and z unmoved.
    EXPECT_EQ(slot->read<PlainCell::CarDraw>()->i32(32), 105);
    EXPECT_EQ(slot->read<PlainCell::CarDraw>()->i32(36), 6);
    EXPECT_EQ(slot->read<PlainCell::CarDraw>()->i32(40), 7000);
    EXPECT_EQ(cars_drawn(*slot), 1u);
    EXPECT_FALSE(seen(0, -0x50000));
    EXPECT_EQ(cars_drawn(*slot), 1u) << "a car outside the cone is not counted";
}

TEST_F(CarSeenTest, RefusalsAndTheDrawingsError) {
    cars.places[2] = 0;
    Status got = draw_car_if_seen(cars, view(), work, *slot, 2);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, car_without_block);
    cars.snapshots[0].reset();
    got = draw_car_if_seen(cars, view(), work, *slot, 0);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, snapshot_outside);
    CarSeenView failing = view();
    failing.draw_car = [](std::uint32_t) -> Status { return Error::bad_input("no faces, or 0x100000 or more"); };
    // The car has to be ahead of the view, or the failing callback would not be reached.
    cars.snapshots[1]->position = {0, 0, 5000};
    got = draw_car_if_seen(cars, failing, work, *slot, 1);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, "no faces, or 0x100000 or more");
}

TEST(CarJob, ClearsThePendingWordOnSuccessAndPoisonsTheLockOnAFault) {
    SharedDrawingState state;
    state.pending = 1;
    EXPECT_FALSE(draw_car_job(state, [] { return Status(Error::bad_input("a car past the blocks")); }).ok());
    EXPECT_EQ(state.pending.load(), 1u) << "a failed job leaves it";
    EXPECT_TRUE(draw_car_job(state, [] { return ok(); }).ok());
    EXPECT_EQ(state.pending.load(), 0u);
    // Checked before the throw below, since a returned error must leave the lock unpoisoned and
    // only the exception may mark it.
    EXPECT_FALSE(state.lock.poisoned());
    EXPECT_THROW(draw_car_job(state, []() -> Status { throw std::runtime_error("fault"); }), std::runtime_error);
    EXPECT_TRUE(state.lock.poisoned());
    // The exception leaves draw_car_job, but the lock is let go on the way, so a later job finds
    // it marked and not held.
    EXPECT_EQ(state.lock.state(), 0u) << "released";
}

}  // namespace
}  // namespace zelk::race::frame_draw
