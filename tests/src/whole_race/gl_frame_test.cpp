// The race drawn by the OpenGL backend: the demo race launched with `--renderer gl` on a virtual
// X display (Mesa) keeps a frame that shows the sky, the car and the road where the software
// renderer's frame of the same race shows them, agrees with it pixel by pixel over nearly all of
// the picture, and checks the car's motion the same every second.
#include <gtest/gtest.h>

#include <fstream>

#include <cstdlib>
#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "replay_lines.hpp"
#include "zelk/test/stage_colours.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

// 330 frames of 33 ms: past the drive step's thousandth step, where the check logs again.
constexpr std::uint32_t gl_race_frames = 330;
// Two frames agree at a pixel whose channels differ by at most this.
constexpr int channel_tolerance = 16;

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

// The share of a box's pixels at which the two frames agree.
double agreeing_share(const Frame& a, const Frame& b, const Box& box) {
    std::size_t same = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++all) same += near(a.rgb(x, y), b.rgb(x, y), channel_tolerance);
    return all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all);
}

struct LaunchedFrame {
    ProgramRun run;
    std::string log;
    Frame frame;
};

LaunchedFrame launch_in(const std::filesystem::path& folder, const DemoFolder& demo,
                        const std::vector<std::string>& switches, const std::vector<std::string>& environment) {
    RunOptions options = launched_run_options(gl_race_frames);
    for (const std::string& entry : environment) options.environment.push_back(entry);
    std::vector<std::string> arguments{"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"};
    arguments.insert(arguments.begin(), switches.begin(), switches.end());
    LaunchedFrame launched;
    launched.run = run_program(folder, arguments, options);
    launched.log = read_text(folder / "zelk.log");
    launched.frame = kept_frame_in(folder);
    return launched;
}

TEST(GlRace, TheGlBackendDrawsTheRaceWhereTheSoftwareRendererDoes) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir soft_dir, gl_dir;
    const DemoFolder demo = demo_folder();
    // The lens flare is off: its light would cover the boxes compared.
    for (const TempDir* dir : {&soft_dir, &gl_dir}) {
        write_folder(dir->path(), demo);
        std::ofstream(dir->path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << demo_options(false);
    }
    const LaunchedFrame software = launch_in(soft_dir.path(), demo, {}, {});
    const LaunchedFrame opengl =
        launch_in(gl_dir.path(), demo, {"--renderer", "gl"}, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name()});
    ASSERT_EQ(software.run.exit_code, 0) << software.run.err << software.log;
    ASSERT_EQ(opengl.run.exit_code, 0) << opengl.run.err << opengl.log;
    for (const char* line : {"\nrender: the GL is ", "\nrender: the OpenGL backend",
                             "frames shown; the last is in zelk_frame.raw (800 x 600, 32 bits)"})
        EXPECT_NE(opengl.log.find(line), std::string::npos) << line << "\n" << opengl.log;

    // What the software frame shows, box by box: the sky's blues and clouds, the car's yellow body
    // and its dark blue band (its back's glass and lights between), the road's gravel.
    const Rgb car_yellow{239, 199, 40};
    const Box sky{"the sky", 200, 40, 800, 270}, car{"the car", 260, 290, 440, 480}, road{"the road", 170, 500, 640, 600};
    const auto of_sky = [](const Rgb& p) { return sky_pixel(p); };
    const auto of_car_yellow = [&](const Rgb& p) { return near(p, car_yellow, 24); };
    const auto of_car_blue = [](const Rgb& p) { return p[2] > p[0] + 40 && p[2] > p[1] + 40 && p[2] < 160; };
    const auto of_road = [](const Rgb& p) { return road_pixel(p); };
    for (const Frame* frame : {&software.frame, &opengl.frame}) {
        SCOPED_TRACE(frame == &software.frame ? "software" : "gl");
        EXPECT_GT(share_in(*frame, sky, of_sky), 0.9);
        EXPECT_GT(share_in(*frame, car, of_car_yellow), 0.2);
        EXPECT_GT(share_in(*frame, car, of_car_blue), 0.15);
        EXPECT_GT(share_in(*frame, road, of_road), 0.7);
        EXPECT_EQ(share_in(*frame, road, of_sky), 0.0);
    }
    // The two agree within 16 a channel at 95 % of each box's pixels and 97 % of the picture's.
    for (const Box& box : {sky, car, road}) EXPECT_GE(agreeing_share(software.frame, opengl.frame, box), 0.95) << box.piece;
    EXPECT_GE(agreeing_share(software.frame, opengl.frame, {"the picture", 0, 0, screen_width, screen_height}), 0.97);

    const std::vector<std::string> checks = replay_check_lines(software.log, "recording");
    ASSERT_GE(checks.size(), 2u) << software.log;
    EXPECT_EQ(replay_check_lines(opengl.log, "recording"), checks) << opengl.log;
}

}  // namespace
}  // namespace zelk::test
