// The viewer's render job while its child runs: the progress line and the samples it reads, the
// status and speed lines they give, and the turns over a scripted window with a stand-in child
// that writes progress until it is stopped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "race/viewer/render_job.hpp"
#include "race/viewer/render_progress.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::viewer {
namespace {

// The texts with their ids shown, so that a line says which text it took.
std::string id_text(std::uint16_t id, std::string_view value) { return fmt::format("<{:x} {}>", id, value); }

TEST(RenderProgress, ALineReadsAsPercentFramesAndTheFinishingWord) {
    struct Case {
        const char* line;
        std::optional<RenderProgress> read;
    };
    const Case cases[] = {
        {"37.5 1200\n", RenderProgress{37.5, 1200, false}},
        {"100.0 5400 finishing\n", RenderProgress{100.0, 5400, true}},
        {"12 +7", RenderProgress{12.0, 7, false}},
        {"37.5", std::nullopt},
        {"37.5 -4", std::nullopt},
        {"37.5 many", std::nullopt},
        {"x 4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto read = read_progress_line(c.line);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.line;
        if (!read) continue;
        EXPECT_EQ(read->percent, c.read->percent) << c.line;
        EXPECT_EQ(read->frames, c.read->frames) << c.line;
        EXPECT_EQ(read->finishing, c.read->finishing) << c.line;
    }
}

TEST(RenderProgress, TheStatusAndSpeedLines) {
    EXPECT_EQ(progress_status_line(std::nullopt, id_text), "<2103 >");
    EXPECT_EQ(progress_status_line(RenderProgress{37.5, 1200, false}, id_text), "<2101 37>   <2102 1200>");
    EXPECT_EQ(progress_status_line(RenderProgress{140, 3, false}, id_text), "<2101 100>   <2102 3>");
    EXPECT_EQ(progress_status_line(RenderProgress{100, 5400, true}, id_text), "<21ba >");

    ProgressSamples samples;
    samples.note(0.0, 0);
    samples.note(0.8, 20);
    const RenderProgress tenth{10, 100, false};
    EXPECT_EQ(progress_speed_line(tenth, samples, id_text), std::nullopt) << "under a second apart";
    samples.clear();
    samples.note(0.0, 0);
    samples.note(2.0, 100);
    EXPECT_EQ(progress_speed_line(tenth, samples, id_text), "<2170 50.0>   <2171 0:18>");
    EXPECT_EQ(progress_speed_line(RenderProgress{0.4, 100, false}, samples, id_text), "<2170 50.0>");
    EXPECT_EQ(progress_speed_line(RenderProgress{100, 100, true}, samples, id_text), std::nullopt);

    EXPECT_EQ(time_left_text(3600), "1:00:00");
    EXPECT_EQ(time_left_text(3599), "59:59");
    EXPECT_EQ(time_left_text(61), "1:01");
}

TEST(RenderProgress, SamplesSpanTheLastTenSecondsAndKeepTwo) {
    ProgressSamples samples;
    samples.note(0, 0);
    samples.note(1, 0);  // the same count: not kept
    EXPECT_EQ(samples.samples().size(), 1u);
    for (int s = 1; s <= 30; ++s) samples.note(s, static_cast<std::uint64_t>(s));
    EXPECT_EQ(samples.samples().back().seconds, 30);
    EXPECT_LT(samples.samples().back().seconds - samples.samples()[1].seconds, 10);
    EXPECT_GE(samples.samples().back().seconds - samples.samples().front().seconds, 10);
    samples.clear();
    samples.note(0, 1);
    samples.note(100, 2);
    EXPECT_EQ(samples.samples().size(), 2u);
}

// A stand-in child writing its progress and its picture file until it is killed.
class RenderJobRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto child = dir.write("child.sh", R"(#!/bin/sh
out=""; take=0
for word in "$@"; do [ "$take" = 1 ] && out="$word"; take=0; [ "$word" = "--out" ] && take=1; done
: > "${out%.mp4}.picture.mp4"
n=0
while :; do
  n=$((n + 1))
  printf '%s.0 %s\n' "$n" "$n" > "$ZELK_RENDER_PROGRESS.new" && mv "$ZELK_RENDER_PROGRESS.new" "$ZELK_RENDER_PROGRESS"
  sleep 0.01
done
)");
        ::chmod(child.c_str(), 0755);
        set_render_program(child);
        files = {dir.path() / "r.replay.tmp", dir.path() / "r.mp4", dir.path() / "r.progress"};
    }
    void TearDown() override {
        set_render_job_window({});
        set_render_program({});
    }

    test::TempDir dir;
    test::ProgramLog log;
    RenderFiles files;
    RenderSettings settings;
};

TEST_F(RenderJobRun, EscapeOnceProgressShowsCancelsAndRemovesOnlyWhatTheChildMade) {
    std::filesystem::create_directories(dir.path() / "r_frames");  // the player's own folder
    dir.write("r_frames/mine.png", "mine");
    std::vector<JobScreen> shown;
    JobWindow window;
    window.draw = [&shown](const JobScreen& screen) { return shown.push_back(screen), true; };
    window.show = [] { return true; };
    window.take_key = [&shown]() -> std::uint8_t {
        return !shown.empty() && shown.back().status.find(" frames written") != std::string::npos ? 1 : 0;
    };
    set_render_job_window(window);
    const RenderResult result = render_job(settings, files);
    EXPECT_EQ(result.outcome, RenderOutcome::Cancelled);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().file_line, "r.mp4  (0 x 0, 60 fps)");
    EXPECT_GT(shown.back().bar_percent, 0.0);
    EXPECT_TRUE(log.contains("render: cancelled"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.picture.mp4"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "r_frames/mine.png"));
}

TEST_F(RenderJobRun, APressInsideTheCancelButtonCancelsButOneHeldFromTheStartDoesNot) {
    int turns = 0;
    JobWindow window;
    window.show = [&turns] { return ++turns, true; };
    // Held at the start and through turn 3 over the button; released; pressed outside at turn 6,
    // then inside at turn 9.
    window.pointer = [&turns]() -> std::uint32_t {
        const std::uint32_t inside = (10u << 8) | (20u << 20), outside = (500u << 8) | (20u << 20);
        if (turns <= 3) return inside | 1;
        if (turns == 6) return outside | 1;
        if (turns >= 9) return inside | 1;
        return inside;
    };
    window.in_cancel = [](std::int32_t x, std::int32_t y) { return x < 100 && y < 100; };
    set_render_job_window(window);
    EXPECT_EQ(render_job(settings, files).outcome, RenderOutcome::Cancelled);
    EXPECT_EQ(turns, 9);
}

TEST_F(RenderJobRun, AWindowThatClosesCancels) {
    JobWindow window;
    int turns = 0;
    window.quit_asked = [&turns] { return ++turns == 3; };
    set_render_job_window(window);
    EXPECT_EQ(render_job(settings, files).outcome, RenderOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.picture.mp4"));
}

// A child that ends well having made no video of its own, over a video of the same name that was
// there before, failed: the old video is not the render's.
TEST_F(RenderJobRun, AChildThatEndsWellLeavingTheOldVideoAsItWasFailed) {
    const auto quiet = dir.write("quiet.sh", "#!/bin/sh\nexit 0\n");
    ::chmod(quiet.c_str(), 0755);
    const auto renaming = dir.write("renaming.sh", R"(#!/bin/sh
out=""; take=0
for word in "$@"; do [ "$take" = 1 ] && out="$word"; take=0; [ "$word" = "--out" ] && take=1; done
printf 'new' > "${out%.mp4}.unfinished.mp4" && mv "${out%.mp4}.unfinished.mp4" "$out"
)");
    ::chmod(renaming.c_str(), 0755);
    struct Case {
        const char* name;
        std::filesystem::path program;
        RenderOutcome outcome;
        const char* text;
        const char* left;
    };
    const Case cases[] = {
        {"nothing made", quiet, RenderOutcome::Failed, "the render ended with exit status: 0", "old"},
        {"a video put in its place", renaming, RenderOutcome::Done, "", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("r.mp4", "old");
        set_render_program(c.program);
        const RenderResult result = render_job(settings, files);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.text, c.text);
        const std::vector<std::uint8_t> left = dir.read("r.mp4");
        EXPECT_EQ(std::string(left.begin(), left.end()), c.left);
    }
}

// Whether the process has ended (gone, or a zombie no one waits for), waited on up to the limit
// (a guard against a hang, not a pace).
bool comes_to_end(const std::string& pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The render child's encoder, fed through a pipe, writes the video under its name once its input
// ends: a cancel that killed the child alone left the encoder to write it after the cancel had
// removed the render's files. The child and its encoder go together.
TEST_F(RenderJobRun, ACancelEndsTheEncoderTheChildStartedBeforeItWritesTheVideo) {
    const auto child = dir.write("encoding.sh", R"(#!/bin/sh
out=""; take=0
for word in "$@"; do [ "$take" = 1 ] && out="$word"; take=0; [ "$word" = "--out" ] && take=1; done
mkfifo "$out.feed"
(cat "$out.feed" > /dev/null; printf 'late' > "$out") &
echo $! > "$out.encoder"
exec 3> "$out.feed"
printf '1.0 1\n' > "$ZELK_RENDER_PROGRESS.new" && mv "$ZELK_RENDER_PROGRESS.new" "$ZELK_RENDER_PROGRESS"
while :; do sleep 0.01; done
)");
    ::chmod(child.c_str(), 0755);
    set_render_program(child);
    const std::filesystem::path encoder = dir.path() / "r.mp4.encoder";
    JobWindow window;
    window.quit_asked = [&encoder] { return std::filesystem::exists(encoder) && std::filesystem::file_size(encoder) > 1; };
    set_render_job_window(window);
    EXPECT_EQ(render_job(settings, files).outcome, RenderOutcome::Cancelled);
    std::ifstream pid_file(encoder);
    std::string pid;
    ASSERT_TRUE(std::getline(pid_file, pid));
    ASSERT_TRUE(comes_to_end(pid, std::chrono::seconds(30))) << pid;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.mp4"));
}

}  // namespace
}  // namespace zelk::viewer
