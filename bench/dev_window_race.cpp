// One 640 x 480 race frame of the demo folder's race with the developer window shown on its
// Display page (the race frame timed for the profiler, then the window's frame over the game,
// its draw data handed to a renderer that only takes the calls) over the same frame with the
// window hidden, interleaved so that the machine's other load falls on both alike
// (shown_over_hidden), and the window's cost as a share of the 10 ms tick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_folder_race.hpp"
#include "debug/imgui_sdl.hpp"
#include "dev_window/dev_front_end.hpp"
#include "dev_window/dev_window.hpp"
#include "taking_renderer.hpp"

namespace zelk::test {
namespace {

// The developer window's frame over the race's owners, as the shell draws it after the picture.
double dev_window_seconds(bench_race::FolderRace& race, dev_window::bench::TakingRenderer& renderer) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Session& session = *race.owners.session;
    std::uint32_t paused = 0, sorted = 0;
    InlineSection<fields::VideoCars> video_cars;
    const dev_window::RowSource rows{fields::WatchContext{session, &paused, {&video_cars, &sorted}},
                                     race.owners.sounds->race_sounds.get()};
    dev_window::FrameGame game;
    game.probe_points = [&] { return dev_window::read_probe_points(session); };
    game.game_screen = {640, 480};
    dev_window::run_frame(std::array<std::int32_t, 2>{640, 480}, std::array<std::int32_t, 2>{640, 480}, renderer,
                          game, [&](dev_window::KeptRect& kept, std::array<float, 2> display) {
                              dev_window::draw_dev_front_end(dev_window::DevFrontEndInputs{kept, display, session, rows});
                          });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void DevWindowRaceFrame(benchmark::State& state) {
    debug::set_ui_context_maker(nullptr);
    {
        bench_race::FolderRace race(640, 480);
        if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
        if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("a drive step failed");
        dev_window::bench::TakingRenderer renderer;
        // A new window shows from its second frame on.
        for (int warm = 0; race.ready.ok() && warm < 3; ++warm) dev_window_seconds(race, renderer);
        double shown = 0, hidden = 0;
        for (auto _ : state) {
            if (!race.ready.ok()) break;
            debug::set_developer_window_shown(true);
            shown += bench_race::frame_seconds(race) + dev_window_seconds(race, renderer);
            debug::set_developer_window_shown(false);
            hidden += bench_race::frame_seconds(race);
        }
        if (hidden > 0) state.counters["shown_over_hidden"] = shown / hidden;
        if (state.iterations() > 0)
            state.counters["window_share_of_tick"] = (shown - hidden) / static_cast<double>(state.iterations()) / 0.010;
    }
    debug::drop_developer_state();
}
BENCHMARK(DevWindowRaceFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::test
