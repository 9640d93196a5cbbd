// The viewer's first camera in a video of the demo folder's saved replay: README's
// `--render-replay` renders the race's first eleven seconds (the render copy plays the replay as
// the viewer shows it), and the frames at 5 s and at 10 s both have the car in the picture (its
// paint among their pixels). The replay's camera bytes start at camera 0, which read nothing
// from the wish table before and put the camera on the front bumper, at road level with no car
// in sight.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace viewer_video_test {

namespace fs = std::filesystem;

constexpr int frame_width = 320, frame_height = 240;

// The video's frame at the second as RGB bytes; empty when ffmpeg gives none.
std::vector<std::uint8_t> frame_at(const fs::path& video, int second, const fs::path& out) {
    const std::string command = "/usr/bin/ffmpeg -v error -y -ss " + std::to_string(second) + " -i '" + video.string() +
                                "' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream file(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DemoViewerVideo, TheFirstCameraHasTheCarInThePictureAtFiveAndTenSeconds) {
    if (::access("/usr/bin/ffmpeg", X_OK) != 0) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(dir.path(), demo);
    RunOptions options;
    options.frames.reset();
    options.environment = {"SDL_VIDEODRIVER=offscreen"};
    const fs::path video = dir.path() / "race.mp4";
    const ProgramRun run = run_program(dir.path(),
                                       {"--render-replay", "savedata/replay/replay00", "--out", video.string(), "--to",
                                        "11", "--fps", "25", "--size", "320x240", "--no-sound"},
                                       options);
    ASSERT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    for (const int second : {5, 10}) {
        SCOPED_TRACE(second);
        const std::vector<std::uint8_t> rgb = frame_at(video, second, dir.path() / "frame.rgb");
        ASSERT_EQ(rgb.size(), std::size_t{frame_width} * frame_height * 3);
        std::size_t painted = 0;
        for (std::size_t p = 0; p < rgb.size(); p += 3) {
            const std::uint32_t pixel = std::uint32_t{rgb[p]} << 16 | std::uint32_t{rgb[p + 1]} << 8 | rgb[p + 2];
            if (car_paint_at(pixel, demo.car_paint[0], 24) || car_paint_at(pixel, demo.car_paint[1], 24)) ++painted;
        }
        EXPECT_GT(painted, rgb.size() / 3 / 50) << "the car's paint in a fiftieth of the picture or more";
    }
}

}  // namespace viewer_video_test
}  // namespace zelk::test
