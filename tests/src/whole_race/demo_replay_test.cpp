// The demo folder's recorded race as a player uses it: the recording renders through
// `--render-replay` with the real ffmpeg to a video of the screen's size holding every frame the
// progress file counts, and a damaged copy of it ends `--replay` and `--render-replay` by
// themselves with the opener's refusal and no video.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "launched_race.hpp"
#include "replay_lines.hpp"
#include "viewer_render.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

std::vector<char> demo_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame count a progress file ends with ("100.0 N finishing").
std::string demo_finished_frames(const fs::path& progress) {
    const std::string text = read_text(progress);
    if (!text.starts_with("100.0 ") || !text.ends_with(" finishing\n")) return "";
    return text.substr(6, text.find(' ', 6) - 6);
}

// One race recorded in a demo folder for the one test case: the run is the costly part.
class DemoReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        const DemoFolder demo = demo_folder();
        write_folder(folder_->path(), demo);
        // 150 frames of 33 ms: four whole seconds past the start, each a block of the replay.
        race_ = new ProgramRun(run_launched_race(folder_->path(), demo, 150));
        log_ = new std::string(read_text(folder_->path() / "zelk.log"));
    }
    static void TearDownTestSuite() {
        delete log_;
        delete race_;
        delete folder_;
    }

    static fs::path recording() { return folder_->path() / "savedata" / "replay" / "tmpreplay"; }

    // A copy of the recording with its bytes changed, written as a new file in the folder.
    static std::string damaged_copy(const std::string& name, const std::function<void(std::vector<char>&)>& damage) {
        std::vector<char> bytes = demo_file_bytes(recording());
        damage(bytes);
        std::ofstream out(folder_->path() / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return name;
    }

    // The recording rendered by the built program to <stem>.mp4 at 30 frames a second, the
    // progress going to <stem>.progress, with further switches and settings.
    static ProgramRun render_recording(const std::string& stem, const std::vector<std::string>& switches,
                                       const std::vector<std::string>& environment = {}) {
        RunOptions options = launched_run_options(2000);
        options.environment.push_back("ZELK_RENDER_PROGRESS=" + (folder_->path() / (stem + ".progress")).string());
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        std::vector<std::string> arguments{"--render-replay", "savedata/replay/tmpreplay", "--out", stem + ".mp4",
                                           "--fps", "30"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        return run_program(folder_->path(), arguments, options);
    }

    // What ffprobe reads of the video's streams: the entries asked for, a line a stream.
    static std::string probed_streams(const std::string& video, const std::string& entries) {
        const fs::path out = folder_->path() / (video + ".probe");
        const std::string probe = "/usr/bin/ffprobe -v error -count_frames -show_entries stream=" + entries +
                                  " -of csv=p=0 '" + (folder_->path() / video).string() + "' > '" + out.string() + "'";
        return std::system(probe.c_str()) == 0 ? read_text(out) : "ffprobe failed";
    }

    static bool ffmpeg_installed() {
        return ::access("/usr/bin/ffmpeg", X_OK) == 0 && ::access("/usr/bin/ffprobe", X_OK) == 0;
    }

    static void render_whole();
    static void render_parts();
    static void end_damaged_copies();
    static void render_from_viewer();

    static inline TempDir* folder_ = nullptr;
    static inline ProgramRun* race_ = nullptr;
    static inline std::string* log_ = nullptr;
};

// The whole recording renders to an h264 video of the screen's size with aac sound.
void DemoReplay::render_whole() {
    const ProgramRun run = render_recording("race", {});
    const std::string log = read_text(folder_->path() / "zelk.log");
    ASSERT_EQ(run.exit_code, 0) << run.err << log;
    const std::string streams = probed_streams("race.mp4", "codec_name,width,height,nb_read_frames");
    EXPECT_NE(streams.find("h264,800,600,"), std::string::npos) << streams;
    EXPECT_NE(streams.find("aac"), std::string::npos) << streams;
    for (const char* gone : {"race.picture.mp4", "race.sound.wav", "race.progress.new", "race.problems"})
        EXPECT_FALSE(fs::exists(folder_->path() / gone)) << gone;
    // The frame count the progress file ends with is the one the video holds.
    const std::string frames = demo_finished_frames(folder_->path() / "race.progress");
    ASSERT_FALSE(frames.empty() || frames == "0") << read_text(folder_->path() / "race.progress");
    EXPECT_NE(streams.find("h264,800,600," + frames + "\n"), std::string::npos) << streams;
    // The recording holds whole seconds: 30 frames for each of them, neither the start's frame
    // nor the next second's first steps added.
    EXPECT_EQ(std::stoi(frames) % 30, 0) << frames;
}

// A part of the replay from its start: with `--no-sound` and `--size` the video holds the two
// seconds' frames at that size, as the progress file counts them, and no sound; with no ffmpeg
// on the path those frames are numbered pictures beside the sound, and the problems file says
// why.
void DemoReplay::render_parts() {
    const ProgramRun quiet = render_recording("part", {"--to", "2", "--no-sound", "--size", "640x360"});
    ASSERT_EQ(quiet.exit_code, 0) << quiet.err << read_text(folder_->path() / "zelk.log");
    EXPECT_EQ(demo_finished_frames(folder_->path() / "part.progress"), "60")
        << read_text(folder_->path() / "part.progress");
    EXPECT_EQ(probed_streams("part.mp4", "codec_name,width,height,nb_read_frames"), "h264,640,360,60\n");
    // The render's size is its own: the options it writes back keep the player's race size.
    EXPECT_EQ(read_text(folder_->path() / "var" / "zelk.toml").find("640, 360"), std::string::npos);

    const ProgramRun pictures = render_recording("frames", {"--to", "1"}, {"PATH=/nonexistent"});
    ASSERT_EQ(pictures.exit_code, 0) << pictures.err << read_text(folder_->path() / "zelk.log");
    const std::string drawn = demo_finished_frames(folder_->path() / "frames.progress");
    ASSERT_FALSE(drawn.empty() || drawn == "0") << read_text(folder_->path() / "frames.progress");
    const fs::path frames = folder_->path() / "frames_frames";
    std::size_t pictures_made = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(frames))
        if (entry.path().extension() == ".png") ++pictures_made;
    EXPECT_TRUE(fs::is_regular_file(frames / "frame_000001.png"));
    EXPECT_EQ(std::to_string(pictures_made), drawn);
    EXPECT_TRUE(fs::is_regular_file(frames / "audio.wav"));
    EXPECT_NE(read_text(folder_->path() / "frames.problems").find("no_ffmpeg\tframes_frames\n"), std::string::npos)
        << read_text(folder_->path() / "frames.problems");
    EXPECT_FALSE(fs::exists(folder_->path() / "frames.mp4"));
}

// Each damaged copy of the recording ends `--replay` and `--render-replay` by themselves: a head
// or an end index that is not a whole replay's is refused by the launch before the viewer opens
// it, the others with the viewer's refusal; the render leaves no video.
void DemoReplay::end_damaged_copies() {
    struct Damage {
        const char* name;
        std::function<void(std::vector<char>&)> cut;
        const char* refusal = "it could not be read through";
    };
    const std::vector<Damage> damages{
        {"cut_in_head.replay", [](std::vector<char>& b) { b.resize(10); }, "not a replay of this game (no replay head)"},
        {"cut_in_tail.replay", [](std::vector<char>& b) { b.resize(b.size() - 3); },
         "a replay cut short (no index at its end)"},
        // The last block loses its last 100 bytes, the tail kept after it: the block's stored
        // size runs on into the tail.
        {"block_cut_short.replay",
         [](std::vector<char>& b) {
             const std::size_t tail = b.size() - 43216;
             ASSERT_EQ(std::string_view(b.data() + tail, 4), "ZEIB");
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(tail) - 100, b.begin() + static_cast<std::ptrdiff_t>(tail));
         }},
        // The notes' `CARS` chunk claims nine cars, one past what a race holds.
        {"nine_cars.replay",
         [](std::vector<char>& b) {
             const std::string_view bytes(b.data(), b.size());
             const std::size_t cars = bytes.find("CARS");
             ASSERT_NE(cars, std::string_view::npos);
             const std::uint32_t nine = 9;
             std::memcpy(b.data() + cars + 8, &nine, 4);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const std::string name = damaged_copy(d.name, d.cut);
        const ProgramRun played =
            run_program(folder_->path(), {"--replay", name, "--then", "quit"}, launched_run_options(300));
        const std::string play_log = read_text(folder_->path() / "zelk.log");
        EXPECT_NE(played.exit_code, -1) << play_log;
        EXPECT_LT(played.exit_code, 128) << play_log;
        EXPECT_NE(play_log.find("replay " + name + ": " + d.refusal), std::string::npos) << play_log;
        const ProgramRun rendered = run_program(
            folder_->path(), {"--render-replay", name, "--out", "bad.mp4", "--fps", "30"}, launched_run_options(300));
        const std::string render_log = read_text(folder_->path() / "zelk.log");
        EXPECT_NE(rendered.exit_code, -1) << render_log;
        EXPECT_LT(rendered.exit_code, 128) << render_log;
        EXPECT_FALSE(fs::exists(folder_->path() / "bad.mp4"));
        EXPECT_FALSE(fs::exists(folder_->path() / "bad.picture.mp4"));
    }
}

// The viewer's render of the opened recording, its first second between the marks: the built
// program runs as the render child in the folder and leaves the video alone under
// savedata/videos, with the notice that it is ready.
void DemoReplay::render_from_viewer() {
    ProgramLog log;
    viewer::ViewerRenderSource source;
    source.chunk_count = 4;
    source.mark_in = 0;
    source.mark_out = 1;
    race::render_dialog::RenderDialogState chosen;
    chosen.fps = 30;
    chosen.part = 2;
    const std::vector<fs::path> left = render_in_viewer(folder_->path(), recording(), source, chosen);
    const std::string lines = fmt::format("{}", fmt::join(log.lines(), "\n"));
    ASSERT_EQ(left.size(), 1u) << lines;
    const std::string name = left[0].filename().string();
    EXPECT_TRUE(name.starts_with("replay_") && name.ends_with(".mp4")) << name;
    const std::string streams = probed_streams("savedata/videos/" + name, "codec_name,nb_read_frames");
    EXPECT_NE(streams.find("h264,30\n"), std::string::npos) << streams;
    EXPECT_NE(streams.find("aac"), std::string::npos) << streams;
    EXPECT_TRUE(log.contains("notice: The video is ready: " + name)) << lines;
}

// One test case, so that the race is recorded once for every check (each test case runs in a
// process of its own).
TEST_F(DemoReplay, TheRecordingRendersAndItsDamagedCopiesEndCleanly) {
    ASSERT_EQ(race_->exit_code, 0) << race_->err << *log_;
    {
        SCOPED_TRACE("damaged copies");
        end_damaged_copies();
    }
    if (!ffmpeg_installed()) GTEST_SKIP() << "ffmpeg is not installed";
    {
        SCOPED_TRACE("the whole recording");
        render_whole();
    }
    {
        SCOPED_TRACE("parts");
        render_parts();
    }
    {
        SCOPED_TRACE("the viewer's render");
        render_from_viewer();
    }
}

}  // namespace
}  // namespace zelk::test
