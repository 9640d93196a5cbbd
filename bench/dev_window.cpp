// One developer-window frame with the Display page open and every section shown (each of its 348
// rows read and drawn), the draw data handed to a renderer that only takes the calls, as a share
// of the 10 ms tick.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>

#include "debug/imgui_sdl.hpp"
#include "taking_renderer.hpp"
#include "dev_window/dev_front_end.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/race_sounds.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::dev_window {
namespace {

using bench::TakingRenderer;

void DisplayPageFrame(benchmark::State& state) {
    test::TempDir dir;
    std::filesystem::current_path(dir.path());
    debug::set_ui_context_maker(nullptr);
    auto session = session::build_session();
    race::RaceSounds sounds;
    std::uint32_t paused = 0, sorted = 0;
    InlineSection<fields::VideoCars> video_cars;
    const RowSource rows{fields::WatchContext{*session, &paused, {&video_cars, &sorted}}, &sounds};
    TakingRenderer renderer;
    const FrameGame game;
    // The window over a wide display, so that every section is laid out.
    const auto frame = [&] {
        run_frame(std::array<std::int32_t, 2>{3840, 2160}, std::array<std::int32_t, 2>{3840, 2160}, renderer, game,
                  [&](KeptRect& kept, std::array<float, 2> display) {
                      draw_dev_front_end(DevFrontEndInputs{kept, display, *session, rows});
                  });
    };
    {
        KeptWindowRect& kept = kept_window_rect();
        std::lock_guard hold(kept.lock);
        kept.rect = {true, {1920, 1080}, {0, 0}, {1920, 1080}};  // scaled to the whole display
    }
    for (int warm = 0; warm < 3; ++warm) frame();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_tick"] = seconds / static_cast<double>(state.iterations()) / 0.010;
    debug::drop_developer_state();
}
BENCHMARK(DisplayPageFrame);

}  // namespace
}  // namespace zelk::dev_window
