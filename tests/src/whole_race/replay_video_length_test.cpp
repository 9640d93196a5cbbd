// A replay's video lasts as long as the replay: a race recorded in the demo folder, rendered by
// the built program with the real ffmpeg, reads in ffprobe as the replay's own seconds (within one
// frame) holding that many seconds of frames at the chosen rate, for the loop on the fixed frame
// time, for the sprint on the real clock at whatever rate the machine drew it, for a part marked
// in the viewer and for the OpenGL renderer against the software one. And a cancelled render
// over a video that was there before leaves that video as it was.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "launched_race.hpp"
#include "race/viewer/render_job.hpp"
#include "video/encoder/child_process.hpp"
#include "viewer_render.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/test/fake_ffmpeg.hpp"
#include "zelk/test/folder_options.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

bool ffmpeg_installed() { return ::access("/usr/bin/ffmpeg", X_OK) == 0 && ::access("/usr/bin/ffprobe", X_OK) == 0; }

// The seconds a replay holds: the entry count of the block index at its end (none when the file
// ends in no index).
std::optional<std::uint32_t> replay_seconds(const fs::path& replay) {
    const std::string bytes = read_text(replay);
    if (bytes.size() < replay_format::chunked_index_size) return std::nullopt;
    const std::size_t index = bytes.size() - replay_format::chunked_index_size;
    if (std::string_view(bytes).substr(index, 4) != replay_format::index_magic) return std::nullopt;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + index + 8, 4);
    return count;
}

// What ffprobe reads of a video: the whole file's length and the frames its picture holds.
struct Probed {
    double seconds = -1;
    long frames = -1;
};
Probed probe_video(const fs::path& video) {
    const auto probe = video::run_child({"/usr/bin/ffprobe",
                                         {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                          "format=duration:stream=nb_read_frames", "-of", "default=noprint_wrappers=1",
                                          video.string()}});
    Probed probed;
    if (!probe || !video::status_succeeded(probe->status)) return probed;
    std::istringstream lines(probe->output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("duration=")) probed.seconds = std::stod(line.substr(9));
        if (line.starts_with("nb_read_frames=")) probed.frames = std::stol(line.substr(15));
    }
    return probed;
}

// The video holds the seconds at the rate: within one frame of them, and as many frames as its
// length at that rate.
void expect_lasts(const fs::path& video, double seconds, std::uint32_t fps) {
    SCOPED_TRACE(video.filename().string());
    const Probed probed = probe_video(video);
    ASSERT_GE(probed.frames, 0) << "ffprobe read nothing";
    EXPECT_NEAR(probed.seconds, seconds, 1.0 / fps);
    EXPECT_EQ(probed.frames, std::lround(seconds * fps));
    EXPECT_EQ(probed.frames, std::lround(probed.seconds * fps));
}

// The race a case records: its stage, the game time a frame takes (none: the real clock) and the
// options' frame limit (none: the demo folder's, which paces no headless frame).
struct Recording {
    const char* stage;
    std::optional<std::uint32_t> frame_ms;
    std::uint32_t frames;
    std::optional<std::uint32_t> frame_limit;
};
constexpr Recording loop_race{"1-1", race_frame_ms, 150, std::nullopt};  // four whole seconds
// On the real clock, its frames paced by the options' frame limit (no faster than the display's 60
// a second) and as slow as the machine draws them, the stage's load frames among them: three or
// more seconds of race. A headless run is never paced, so this race is shown on a virtual display:
// run headless, a quiet machine drew its 240 frames in under two seconds.
constexpr Recording real_clock_sprint{"1-2", std::nullopt, 240, 40};

// How a case renders the replay: the renderer the render child draws with, the frame rate, and
// the marked part (none: the whole replay) that the viewer's render dialog renders.
enum class Renderer { Software, Gl };
struct LengthCase {
    const char* name;
    Recording recording;
    std::vector<Renderer> renderers;
    std::uint32_t fps;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> marks;  // the seconds of mark 1 and mark 2
};

class ReplayVideoLength : public ::testing::TestWithParam<LengthCase> {
  protected:
    // The case's race, recorded in a fresh demo folder; its replay's seconds.
    std::uint32_t record(const Recording& recording) {
        demo_ = demo_folder();
        write_folder(dir_.path(), demo_);
        if (recording.frame_limit) set_folder_option(dir_.path(), "display.frame_limit", std::to_string(*recording.frame_limit));
        RunOptions options = launched_run_options(recording.frames);
        std::erase_if(options.environment, [](const std::string& entry) { return entry.starts_with("ZELK_FRAME_MS="); });
        if (recording.frame_ms) options.environment.push_back("ZELK_FRAME_MS=" + std::to_string(*recording.frame_ms));
        if (recording.frame_limit) {
            display_.emplace("640x480x24");
            if (!display_->running()) ADD_FAILURE() << "a paced race needs a virtual display: " << display_->why();
            // The display's entries in place of the headless driver's.
            const std::vector<std::string> shown = shown_on_display(display_->name());
            std::erase_if(options.environment, [&](const std::string& entry) {
                return std::ranges::any_of(shown, [&](const std::string& ours) {
                    return entry.starts_with(ours.substr(0, ours.find('=') + 1));
                });
            });
            options.environment.insert(options.environment.end(), shown.begin(), shown.end());
        }
        const ProgramRun raced = run_program(
            dir_.path(), {"--stage", recording.stage, "--car", demo_.car_switch, "--then", "quit"}, options);
        EXPECT_EQ(raced.exit_code, 0) << raced.err << read_text(dir_.path() / "zelk.log");
        // The options the case set were read (a damaged file would leave the game on its defaults).
        EXPECT_EQ(read_text(dir_.path() / "zelk.log").find("is damaged"), std::string::npos);
        const std::optional<std::uint32_t> seconds = replay_seconds(tmpreplay());
        EXPECT_TRUE(seconds) << "the recording ends in no block index";
        return seconds.value_or(0);
    }

    fs::path tmpreplay() const { return dir_.path() / "savedata" / "replay" / "tmpreplay"; }

    // The whole recording rendered by the built program, as `--render-replay` by hand does (the
    // render's own frame clock, not the race's: no ZELK_FRAME_MS).
    fs::path render_whole(Renderer renderer, std::uint32_t fps) {
        const std::string name = renderer == Renderer::Gl ? "gl.mp4" : "software.mp4";
        RunOptions options = launched_run_options(100'000);
        std::erase_if(options.environment, [](const std::string& entry) { return entry.starts_with("ZELK_FRAME_MS="); });
        options.environment.push_back(std::string("ZELK_RENDERER=") + (renderer == Renderer::Gl ? "gl" : "software"));
        const ProgramRun run = run_program(dir_.path(),
                                           {"--render-replay", "savedata/replay/tmpreplay", "--out", name, "--size",
                                            "320x240", "--fps", std::to_string(fps)},
                                           options);
        const std::string log = read_text(dir_.path() / "zelk.log");
        EXPECT_EQ(run.exit_code, 0) << run.err << log;
        if (renderer == Renderer::Gl && log.find("render: the OpenGL backend") == std::string::npos)
            ADD_FAILURE() << "the render did not draw with the OpenGL backend\n" << log;
        return dir_.path() / name;
    }

    // The part between the marks rendered from the viewer: the render dialog's choices confirmed,
    // the built program run as the viewer's render child; the one video it leaves.
    fs::path render_marked(std::uint32_t seconds, std::pair<std::uint32_t, std::uint32_t> marks, std::uint32_t fps) {
        viewer::ViewerRenderSource source;
        source.chunk_count = seconds;
        source.mark_in = marks.first;
        source.mark_out = marks.second;
        race::render_dialog::RenderDialogState chosen;
        chosen.size = race::render_dialog::FrameSize{320, 240};
        chosen.fps = fps;
        chosen.part = 2;
        const std::vector<fs::path> videos = render_in_viewer(dir_.path(), tmpreplay(), source, chosen);
        EXPECT_EQ(videos.size(), 1u) << fmt::format("{}", fmt::join(log_.lines(), "\n"));
        return videos.empty() ? fs::path() : videos.front();
    }

    TempDir dir_;
    std::optional<VirtualDisplay> display_;
    DemoFolder demo_;
    ProgramLog log_;
};

TEST_P(ReplayVideoLength, TheVideoLastsAsLongAsTheReplay) {
    if (!ffmpeg_installed()) GTEST_SKIP() << "ffmpeg is not installed";
    const LengthCase& c = GetParam();
    const std::uint32_t seconds = record(c.recording);
    ASSERT_GE(seconds, 2u);
    if (c.marks) {
        ASSERT_LT(c.marks->second, seconds);
        expect_lasts(render_marked(seconds, *c.marks, c.fps), c.marks->second - c.marks->first, c.fps);
        return;
    }
    for (const Renderer renderer : c.renderers) expect_lasts(render_whole(renderer, c.fps), seconds, c.fps);
}

const LengthCase length_cases[] = {
    {"loop_on_the_fixed_frame_time", loop_race, {Renderer::Software}, 30, std::nullopt},
    {"sprint_on_the_real_clock", real_clock_sprint, {Renderer::Software}, 30, std::nullopt},
    {"part_marked_in_the_viewer", loop_race, {}, 30, std::pair{1u, 3u}},
    // The dialog's own rate; both renderers under the offscreen driver (Mesa's GL).
    {"gl_against_software", loop_race, {Renderer::Software, Renderer::Gl}, 60, std::nullopt},
};
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, ReplayVideoLength, ::testing::ValuesIn(length_cases),
                         [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// The viewer's render over a video of the same name that was there before, cancelled while the
// built program renders as the render child: the old video stays as it was, byte for byte, and
// nothing of the render is left beside it. The stand-in encoder writes a part of its file and
// then takes no more frames, so the child is still rendering whenever the cancel comes; a render
// without sound has its encoder write the video itself, which once took the video's own name.
TEST(ReplayVideoOverAnOldOne, ACancelledRenderLeavesTheOldVideoAsItWas) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun raced = run_launched_race(dir.path(), demo, loop_race.frames);
    ASSERT_EQ(raced.exit_code, 0) << raced.err << read_text(dir.path() / "zelk.log");
    const FakeFfmpeg fake("libx264 aac");
    fake.turn_on("main_stalls");
    const std::string old_video = "the video of an earlier render";
    const fs::path video = dir.write("race.mp4", old_video);
    fs::copy_file(dir.path() / "savedata" / "replay" / "tmpreplay", dir.path() / "race.replay.tmp");
    viewer::RenderFiles files{dir.path() / "race.replay.tmp", video, dir.path() / "race.progress"};
    viewer::RenderSettings settings;
    settings.size = {320, 240};
    settings.fps = 30;
    settings.sound = false;
    // The child runs in the game's folder, as the viewer's does.
    const fs::path home = fs::current_path();
    fs::current_path(dir.path());
    viewer::set_render_program(ZELK_DECOMP);
    // Escape once the progress shows a frame written and the encoder has begun its file (or,
    // as a guard against a hang, not a pace, after two minutes without either).
    std::vector<viewer::JobScreen> shown;
    bool begun = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    viewer::JobWindow window;
    window.draw = [&shown](const viewer::JobScreen& screen) { return shown.push_back(screen), true; };
    window.take_key = [&]() -> std::uint8_t {
        begun = (fs::exists(dir.path() / "race.unfinished.mp4") || read_text(video) == "part") && !shown.empty() &&
                shown.back().status.find(" frames written") != std::string::npos;
        return begun || std::chrono::steady_clock::now() > give_up ? 1 : 0;
    };
    viewer::set_render_job_window(window);
    const viewer::RenderResult result = viewer::render_job(settings, files);
    viewer::set_render_job_window({});
    viewer::set_render_program({});
    fs::current_path(home);
    EXPECT_TRUE(begun) << read_text(dir.path() / "zelk.log");
    EXPECT_EQ(result.outcome, viewer::RenderOutcome::Cancelled) << result.text << read_text(dir.path() / "zelk.log");
    EXPECT_EQ(read_text(video), old_video);
    for (const char* gone : {"race.unfinished.mp4", "race.picture.mp4", "race.sound.wav", "race_frames"})
        EXPECT_FALSE(fs::exists(dir.path() / gone)) << gone;
}

}  // namespace
}  // namespace zelk::test
