// The demo folder's recorded sprint (stage 1-2) rendered to a video with its sound by the built
// program, headless (`--render-replay --out race.mp4 --size 640x480 --fps 30` under the offscreen
// and dummy drivers) with the real ffmpeg, encoder included: the counter is the seconds of video
// made per second of wall time, its ratio to real time (above 1: faster than the race was
// driven). Run it under `taskset -c 0,1` for the two-core figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "launched_race.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

RunOptions render_bench_options(std::uint32_t frames) {
    RunOptions options = launched_run_options(frames);
    options.give_up_after = std::chrono::milliseconds(600'000);
    return options;
}

// The demo folder with one race of 300 frames recorded; empty when it left no recording.
fs::path render_bench_replay(const TempDir& dir) {
    DemoFolder demo = demo_folder();
    demo.stage_switch = "1-2";
    write_folder(dir.path(), demo);
    run_launched_race(dir.path(), demo, 300);
    const fs::path recording = fs::path("savedata") / "replay" / "tmpreplay";
    return fs::exists(dir.path() / recording) ? recording : fs::path();
}

void BM_ReplayRenderToVideo(benchmark::State& state) {
    if (::access("/usr/bin/ffmpeg", X_OK) != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const TempDir dir;
    const fs::path replay = render_bench_replay(dir);
    if (replay.empty()) {
        state.SkipWithError("the demo race left no recording");
        return;
    }
    double video_seconds = 0, wall_seconds = 0;
    for (auto _ : state) {
        const fs::path progress = dir.path() / "race.progress";
        RunOptions options = render_bench_options(100'000);
        options.environment.push_back("ZELK_RENDER_PROGRESS=" + progress.string());
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run = run_program(
            dir.path(), {"--render-replay", replay.string(), "--out", "race.mp4", "--size", "640x480", "--fps", "30"}, options);
        wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.exit_code != 0) {
            state.SkipWithError("the render did not end with 0");
            return;
        }
        // The progress file's last line: "100.0 N finishing", N the frames made.
        const std::string last = read_text(progress);
        video_seconds += std::strtod(last.c_str() + 6, nullptr) / 30.0;
    }
    state.counters["video_seconds_per_wall_second"] = wall_seconds > 0 ? video_seconds / wall_seconds : 0;
}
BENCHMARK(BM_ReplayRenderToVideo)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace zelk::test
