// The replay cameras: wishes through the wish table and the change blocks, class wishes picking
// a camera at random no more often than every three blocks, the refusals, the kinds that
// cannot use cameras 2 and 3, option bits and view switches.
#include <gtest/gtest.h>

#include "drive/drive_step.hpp"
#include "drive/replay_cameras.hpp"
#include "drive/replay_cameras_step.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::drive {
namespace {

struct ReplayCamerasTest : ::testing::Test {
    ReplayWork work;
    ReplayCameraInputs in;
    std::array<CarCamera, 8> cars{};
    std::uint32_t random = 0x12345678;
    int waits = 0;
    ReplayCameraWords words;
    void SetUp() override {
        in.camera_classes.fill(1);
        in.block = 10;
        for (std::uint32_t i = 0; i < 8; ++i) cars[i].step_clock = 500 + i;
    }
    Status run() { return replay_cameras(work, in, cars, random, [this] { ++waits; }, words); }
};

// A recording's camera bytes start at 0: the replay's first camera is a chase camera (modes 4 to
// 6 follow the car from behind), and no camera asks for a trackside mode (7 to 10, 42 to 49),
// whose camera places the demo courses do not have, or a mode past the 52.
TEST(ReplayCameraWishes, TheFirstCameraFollowsTheCarAndNoneAsksForACameraPlace) {
    ReplayWork fresh;
    ReplayCameraInputs in;
    std::array<CarCamera, 8> cars{};
    std::uint32_t random = 1;
    ReplayCameraWords words;
    ASSERT_TRUE(replay_cameras(fresh, in, cars, random, {}, words).ok());
    EXPECT_GE(cars[0].pending_2, 4u);
    EXPECT_LE(cars[0].pending_2, 6u);
    for (std::size_t wish = 0; wish < fresh.wishes.size(); ++wish) {
        const std::uint32_t mode = fresh.wishes[wish];
        EXPECT_LT(mode, 52u) << wish;
        EXPECT_FALSE((mode >= 7 && mode <= 10) || (mode >= 42 && mode <= 49)) << wish << ": mode " << mode;
    }
}

TEST_F(ReplayCamerasTest, PlainWishesSetTheCameraMode) {
    work.wishes[3] = 9;
    in.camera_bytes = {3, 3, 1, 0, 0, 0, 0, 0};
    cars[1].pending_2 = 9;
    cars[0].camera_flag = 1;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[0].pending_1, 9u);
    EXPECT_EQ(cars[0].pending_2, 9u);
    EXPECT_EQ(cars[0].camera_690, 500u);
    EXPECT_EQ(cars[0].camera_flag, 0);
    EXPECT_EQ(cars[1].camera_690, 0u) << "the same mode changes nothing";
    EXPECT_EQ(words.view_1_on, 1);
    EXPECT_EQ(words.cameras[0], 0x00010303u);
}

TEST_F(ReplayCamerasTest, WishesPastTheWishTableReadTheChangeBlocks) {
    work.change_blocks = {0, 6, 0, 0};
    in.camera_bytes = {48, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[0].pending_2, 6u) << "wish 48: player 2's change block";
    in.camera_bytes[0] = 49;
    EXPECT_EQ(run().error().text, wish_past_work);
}

TEST_F(ReplayCamerasTest, AClassWishPicksOnceInThreeBlocks) {
    work.wishes[0] = '$';
    in.camera_bytes[1] = 5;  // player 2 wishes a plain camera (wish table entry 5: camera 0)
    in.camera_classes.fill(0);
    in.camera_classes[30] = 1;
    work.change_blocks[0] = 8;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(waits, 0) << "block 10 is within three of 8";
    work.change_blocks[0] = 7;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[0].pending_2, 30u);
    EXPECT_EQ(work.change_blocks[0], 10u);
    EXPECT_GE(waits, 1) << "every step of the random word waits its turn";
    EXPECT_LT((std::uint64_t{random} * 52) >> 32, 52u);
}

TEST_F(ReplayCamerasTest, NoFittingRecordAndKindsThatLoseCameras2And3) {
    work.wishes[0] = '#';
    in.camera_bytes[1] = 5;
    in.camera_classes.fill(0);
    work.change_blocks[0] = 0;
    EXPECT_EQ(run().error().text, no_camera_mode);

    in.camera_classes.fill(0);
    in.camera_classes[2] = in.camera_classes[3] = 2;
    work.wishes[0] = '%';
    work.change_blocks[0] = 0;  // the refused pick kept its block
    in.car0_kind = 23;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[0].pending_2, 4u);
}

TEST(CameraRandom, TheShiftRegisterStep) {
    EXPECT_EQ(math::step_random_word(1), 0x80000000u);
    EXPECT_EQ(math::step_random_word(6), 3u);
    EXPECT_EQ(math::step_random_word(0x400000), 0x80200000u);
}

TEST_F(ReplayCamerasTest, OptionBitsGoToTheCarsTheViewsShow) {
    in.option_h = 0x11;
    in.option_m = 0x22;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[0].option_bits, 0x11u);
    EXPECT_EQ(cars[1].option_bits, 0x22u);
    in.camera_kind = [](std::uint32_t) { return std::array<std::uint32_t, 2>{1, 2}; };
    in.players_car_word = 3 | 5 << 16;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(cars[3].option_bits, 0x11u);
    EXPECT_EQ(cars[5].option_bits, 0x22u);
}

// A play-back step of the drive step: car 0's camera bytes pick player 1's camera, the cars'
// blocks take it, and the view switches reach the race's words.
TEST(ReplayCamerasStep, APlayBackStepSetsTheCarsCamerasFromCarZero) {
    test::RaceFixture race;
    race.set_replay_mode(2);
    race.session().replay_staging.lock()->playback = {3, 5};  // inside a second: no frame load
    const std::array<std::uint8_t, 8> bytes{4, 47, 1, 0, 2, 5, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) race.set_car_u8(0, car_camera::camera_bytes + i, bytes[i]);
    race.set_car_i32(0, car::step_clock, 300);
    race.race.replay_cameras.work.wishes[4] = 6;
    race.race.replay_cameras.work.change_blocks[0] = 11;  // wish 47: player 1's change block word
    {
        // The players' option bits the settings copy left in the race view cell.
        auto view = race::owner_shared::race_view::write(race.session());
        view->set_u32(race::view_cell::option_bits_1, 0x21);
        view->set_u32(race::view_cell::option_bits_2, 0x42);
    }
    race.set_car_u8(0, car_camera::camera_flag, 1);
    ASSERT_TRUE(replay_check(race.context));
    EXPECT_EQ(race.car_i32(0, car_camera::pending_2), 6);
    EXPECT_EQ(race.car_i32(0, car_camera::pending_1), 6);
    EXPECT_EQ(race.car_i32(0, car_camera::camera_690), 300);
    EXPECT_EQ(race.car_u8(0, car_camera::camera_flag), 0);
    EXPECT_EQ(race.car_i32(1, car_camera::pending_2), 0);  // player 1's block word was cleared first
    EXPECT_EQ(race.car_i32(0, car_camera::option_bits), 0x21);
    EXPECT_EQ(race.car_i32(1, car_camera::option_bits), 0x42);
    EXPECT_EQ(race::owner_replay::play_back::read(race.session())->u32(race::play_back_cell::cameras), 0x00012F04u);
    EXPECT_EQ(race::owner_shared::after_credits(race.session()), 2u);
    EXPECT_EQ(race::owner_shared::view_switch(race.session()), 5u);
    EXPECT_EQ(race::owner_shared::race_view::read(race.session())->u32(race::view_cell::view1_on), 1u);
}

}  // namespace
}  // namespace zelk::drive
