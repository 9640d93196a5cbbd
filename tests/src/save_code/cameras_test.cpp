// The cameras offered for scanning: their order by position, the format a camera is opened in,
// whether a camera can be used at all, and the V4L2 side on this machine.
#include "save_code/cameras.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "zelk/test/fake_cameras.hpp"

namespace zelk::save_code {
namespace {

using camera::CameraPosition;
using camera::PixelFormat;

// The 0 fills the second member of CameraMode, which the tests here do not vary. The rate is num /
// den frames a second.
CameraMode camera_mode(PixelFormat format, std::int32_t w, std::int32_t h, std::int32_t num, std::int32_t den = 1) {
    return {format, 0, w, h, num, den};
}

// The rules apply strictly in turn, a later one deciding only when the earlier ones tie: first the
// form's class (the page's own, then others, then MJPG), then whether the rate reaches 10, then
// the distance from 1920 x 1080, then the rate, and last the place in the list.
TEST(CameraChoice, TheBestModeGoesByClassRateGroupDistanceAndRate) {
    struct Case {
        const char* what;
        std::vector<CameraMode> modes;
        // Index into modes, not a mode.
        std::size_t best;
    };
    // In the first case 1920 x 1080 is the exact size but its rate of 5 puts it in the lower
    // group, so 1280 x 720 wins. In the third, yuy2 at 320 x 240 and 5 a second still wins,
    // because class comes before rate and size. 30000 / 1001 is cut to 29 and ties with 29 / 1;
    // kept as 29.97 it would have won.
    const std::vector<Case> cases = {
        {"MJPG only: nearest 1920 x 1080 among 10 a second or more",
         {camera_mode(PixelFormat::mjpg, 3840, 2160, 30), camera_mode(PixelFormat::mjpg, 1920, 1080, 5),
          camera_mode(PixelFormat::mjpg, 1280, 720, 30), camera_mode(PixelFormat::mjpg, 640, 480, 30)},
         2},
        {"NV12 1280 x 720 at 30 before MJPG 1920 x 1080",
         {camera_mode(PixelFormat::mjpg, 1920, 1080, 30), camera_mode(PixelFormat::nv12, 1280, 720, 30)},
         1},
        {"another form before MJPG, after the page's own",
         {camera_mode(PixelFormat::mjpg, 1920, 1080, 30), camera_mode(PixelFormat::unknown, 1920, 1080, 30),
          camera_mode(PixelFormat::yuy2, 320, 240, 5)},
         2},
        {"a tie goes to more frames a second",
         {camera_mode(PixelFormat::yuy2, 1280, 720, 15), camera_mode(PixelFormat::nv12, 1280, 720, 30)},
         1},
        {"a full tie keeps the earlier",
         {camera_mode(PixelFormat::yuy2, 1280, 720, 30), camera_mode(PixelFormat::nv12, 1280, 720, 30)},
         0},
        {"a denominator below 2 counts as 1; 30000 / 1001 is 29",
         {camera_mode(PixelFormat::nv12, 1280, 720, 29, 1), camera_mode(PixelFormat::nv12, 1280, 720, 30000, 1001),
          camera_mode(PixelFormat::nv12, 1280, 720, 9, 0)},
         0},
        {"equal distances either side",
         {camera_mode(PixelFormat::nv12, 1920, 1080 - 10, 30), camera_mode(PixelFormat::nv12, 1920, 1080 + 10, 30)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(best_mode(c.modes), c.best);
    }
    // With no modes there is no index to give, so the result is empty rather than 0.
    EXPECT_EQ(best_mode({}), std::nullopt);
}

TEST(CameraChoice, CamerasAreListedBackUnknownFrontInTheirOrderWithin) {
    test::FakeCameraSystem system;
    system.cameras_there = {{.id = 1, .position = CameraPosition::front_facing},
                            {.id = 2, .position = CameraPosition::unknown},
                            {.id = 3, .position = CameraPosition::back_facing},
                            {.id = 4, .position = CameraPosition::unknown},
                            {.id = 5, .position = CameraPosition::back_facing}};
    // Back-facing 3 and 5 come first, then the unknown 2 and 4, then 1. Cameras with the same
    // position must keep the system's order, so a sort has to be stable.
    EXPECT_EQ(list_cameras(system), (std::vector<CameraId>{3, 5, 2, 4, 1}));
    // A system that fails to list its cameras looks to the caller like one that has none.
    system.listable = false;
    EXPECT_TRUE(list_cameras(system).empty());
}

TEST(CameraChoice, ACameraOpensInItsBestFormatAndKnowsWhetherItFacesFront) {
    test::FakeCameraSystem system;
    // A nullopt inside a list is a format that could not be had and is passed over; a nullopt in
    // place of the list means the camera names no formats at all. Camera 7 has gaps at 0 and 2, so
    // its best mode has to be found among entries 1 and 3.
    system.cameras_there = {
        {.id = 7,
         .position = CameraPosition::front_facing,
         .formats = std::vector<std::optional<CameraMode>>{std::nullopt, camera_mode(PixelFormat::mjpg, 1920, 1080, 30),
                                                           std::nullopt, camera_mode(PixelFormat::nv12, 1280, 720, 30)}},
        {.id = 8, .formats = std::vector<std::optional<CameraMode>>{camera_mode(PixelFormat::mjpg, 640, 480, 30)}},
        {.id = 9, .formats = std::nullopt},
        {.id = 10, .opens = false}};
    const std::optional<OpenedCamera> front = open_camera(system, 7);
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->front_facing);
    const std::optional<OpenedCamera> single = open_camera(system, 8);
    ASSERT_TRUE(single);
    // Camera 8 is given no position here, and such a camera does not count as front-facing.
    EXPECT_FALSE(single->front_facing);
    EXPECT_TRUE(open_camera(system, 9));  // no formats: the camera's own choice
    EXPECT_FALSE(open_camera(system, 10));
    // Four entries for three successes: the fake also records the attempt on camera 10, which it
    // refuses.
    ASSERT_EQ(system.opened.size(), 4u);
    // The smaller NV12 mode is asked for, though MJPG offers 1920 x 1080 and comes earlier in the
    // list.
    EXPECT_EQ(system.opened[0].second, camera_mode(PixelFormat::nv12, 1280, 720, 30));
    EXPECT_EQ(system.opened[1].second, camera_mode(PixelFormat::mjpg, 640, 480, 30));
    EXPECT_EQ(system.opened[2].second, std::nullopt);
}

TEST(CameraChoice, ACameraIsPresentWhenTheSideStartsAndListsOne) {
    test::FakeCameraSystem system;
    EXPECT_FALSE(camera_present_in(system));
    system.cameras_there = {{.id = 1}};
    EXPECT_TRUE(camera_present_in(system));
    // The camera is still listed, so the false answer now comes from the failed start alone.
    system.starts = false;
    EXPECT_FALSE(camera_present_in(system));
}

TEST(CameraChoice, ThisMachineWithoutCaptureDevicesHasNoCamera) {
    // The node's existence is enough to skip, whether or not the device can capture. GTEST_SKIP
    // returns from the test, so the checks below run on machines with none of the 64 nodes.
    for (int n = 0; n < 64; ++n)
        if (std::filesystem::exists("/dev/video" + std::to_string(n))) GTEST_SKIP() << "a video device is here";
    EXPECT_FALSE(camera_present());
    EXPECT_TRUE(list_cameras(camera::camera_system()).empty());
    EXPECT_FALSE(open_camera(camera::camera_system(), 1));
}

}  // namespace
}  // namespace zelk::save_code
