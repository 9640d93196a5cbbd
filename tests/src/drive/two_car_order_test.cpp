// The duel sound levels from car 0's two measures and the players' places in the race.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drive/car_fields.hpp"
#include "drive/two_car_order.hpp"
#include "zelk/base/memory/blocks.hpp"

namespace zelk::drive {
namespace {

// Raw bytes for eight zeroed cars, more than the four players used below, so a test can also look
// at a car past the players. Fields are copied in and out as four bytes each; n must stay below 8,
// as nothing checks it.
struct Cars {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(8 * blocks::car_size, 0);
    void set(std::uint32_t n, std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + n * blocks::car_size + at, &v, 4); }
    std::int32_t get(std::uint32_t n, std::size_t at) const {
        std::int32_t v;
        std::memcpy(&v, bytes.data() + n * blocks::car_size + at, 4);
        return v;
    }
    std::vector<std::int32_t> places(std::uint32_t count) const {
        std::vector<std::int32_t> out;
        for (std::uint32_t n = 0; n < count; ++n) out.push_back(get(n, car::two_car_place));
        return out;
    }
};

TEST(DuelSounds, TheFirstLevelAndTheTimedSound) {
    // The rows fit (a - 16) / 4 in whole numbers: 20 gives 1, 239 gives 223 / 4 = 55, and 272
    // gives 64. The pair 239 and 240 sits on the edge where the random word starts to step.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{15, 0}, {16, 0}, {20, 1}, {239, 55}, {240, 56}, {271, 63}, {272, 64}};
    for (auto [a, level] : cases) {
        Cars cars;
        cars.set(0, car::surface_noise_a, a);
        DuelSounds sounds;
        std::uint32_t random = 0x80000001u;
        duel_sound_levels(cars.bytes, sounds, random);
        EXPECT_EQ(sounds.first_level, level) << a;
        EXPECT_EQ(random != 0x80000001u, level > 55) << "the random word steps only above 55: " << a;
    }
    // A stepped word from 0 to 8,589,934 asks for the timed sound; a larger one leaves the request.
    Cars cars;
    cars.set(0, car::surface_noise_a, 300);
    DuelSounds sounds;
    std::uint32_t random = 6;  // bits 1 and 2 cancel: 6 turns to 3, within the window
    duel_sound_levels(cars.bytes, sounds, random);
    EXPECT_EQ(random, 3u);
    EXPECT_EQ(sounds.timed_request, 1);
    // A word outside the window leaves the request as it was, so the 1 from the first call has to
    // be cleared by hand.
    sounds.timed_request = 0;
    // Bits 1 and 2 are both clear here, so the word halves to 0x3FFFFFF8, which is 1,073,741,816
    // and far past the window.
    random = 0x7FFFFFF0u;
    duel_sound_levels(cars.bytes, sounds, random);
    EXPECT_EQ(sounds.timed_request, 0);
}

TEST(DuelSounds, TheSecondLevelFromTheSquare) {
    // The rows fit d * d / 4096 - 8 in whole numbers, held at 0: 192 gives 9 - 8 = 1, 191 gives 8
    // - 8 = 0, and 544 gives 72 - 8 = 64. Squaring makes the sign drop out.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{543, 63}, {544, 64}, {-544, 64}, {191, 0}, {-191, 0}, {192, 1}, {0, 0}};
    for (auto [d, level] : cases) {
        Cars cars;
        cars.set(0, car::duel_measure, d);
        DuelSounds sounds;
        std::uint32_t random = 0;
        duel_sound_levels(cars.bytes, sounds, random);
        EXPECT_EQ(sounds.second_level, level) << d;
    }
}

TEST(TwoCarOrder, TwoPlayersByCheckpointThenOffset) {
    // The steps build on each other: each call sees the keys set before it, so their order
    // matters.
    Cars cars;
    two_car_order(cars.bytes, 2, 0);
    EXPECT_EQ(cars.places(2), (std::vector<std::int32_t>{1, 2})) << "level on both keys: car 0 is first";
    cars.set(1, car::along_offset, 5);
    two_car_order(cars.bytes, 2, 0);
    EXPECT_EQ(cars.places(2), (std::vector<std::int32_t>{2, 1}));
    cars.set(0, car::route_checkpoint, 3);
    two_car_order(cars.bytes, 2, 0);
    EXPECT_EQ(cars.places(2), (std::vector<std::int32_t>{1, 2}));
    cars.set(1, car::finish_flag, 1);
    // Without the finish flag, checkpoint 9 against 3 would put car 1 first.
    cars.set(1, car::route_checkpoint, 9);
    two_car_order(cars.bytes, 2, 0);
    EXPECT_EQ(cars.places(2), (std::vector<std::int32_t>{1, 2})) << "frozen once a car has finished";

    two_car_order(cars.bytes, 2, 2);
    EXPECT_EQ(cars.places(2), (std::vector<std::int32_t>{-1, -1})) << "mode 2";
    Cars one;
    two_car_order(one.bytes, 1, 0);
    EXPECT_EQ(one.places(2), (std::vector<std::int32_t>{-1, -1}));
}

TEST(TwoCarOrder, ThreeOrMorePlayersTieOnTheLowerCar) {
    Cars cars;
    // Cars 2 and 3 are level on both keys at 0, so the lower number takes place 3.
    cars.set(0, car::route_checkpoint, 10);
    cars.set(1, car::route_checkpoint, 9);
    cars.set(4, car::two_car_place, 77);
    two_car_order(cars.bytes, 4, 0);
    EXPECT_EQ(cars.places(4), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(cars.get(4, car::two_car_place), 77) << "cars past the players keep theirs";
    // One unit of offset breaks the tie, and only places 3 and 4 change hands.
    cars.set(3, car::along_offset, 1);
    two_car_order(cars.bytes, 4, 0);
    EXPECT_EQ(cars.places(4), (std::vector<std::int32_t>{1, 2, 4, 3}));
}

}  // namespace
}  // namespace zelk::drive
