// One menu frame's logic without its drawing: the options screen run over the screen harness
// (its pump, clock, drawing and sounds recorded, not done) for 600 frames, a move down every
// second frame and Escape on the last: polling the clock, putting the bindings back, taking the
// key and the pick. Reported as one frame's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "menu/loops/loop_table.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint8_t options_loop = 38;
constexpr std::size_t frames = 600;
constexpr double frame_seconds = 1.0 / 60.0;

void BM_MenuScreenFrameLogic(benchmark::State& state) {
    double seconds = 0;
    std::size_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            test::MenuScreenHarness h;
            test::bind_screen_program(h);
            std::vector<test::FrameInput> input(frames - 1);
            for (std::size_t k = 1; k < input.size(); k += 2) input[k].key = test::screen_key::down;
            input.push_back({test::screen_key::escape, 0});
            h.feed(std::move(input));
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const Result<ScreenEnd> end = h.run(loop_descriptor(options_loop));
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            if (!end.ok()) {
                state.SkipWithError(end.error().text.c_str());
                break;
            }
            ran += end->frames;
        }
        state.ResumeTiming();
    }
    if (ran > 0) state.counters["share_of_frame"] = seconds / static_cast<double>(ran) / frame_seconds;
}
BENCHMARK(BM_MenuScreenFrameLogic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::menu
