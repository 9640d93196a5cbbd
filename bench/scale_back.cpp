// The reduced frame scaled back onto a 1920 x 1080 target by nearest pixel and by sharp scaling
// (from 75 %) and by area averaging (from 150 %), each as a ratio to a memcpy of the target's
// bytes: the counter ratio is the scaling's time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "render/reduced_frame.hpp"

namespace {

namespace render = zelk::render;

void scale_back(benchmark::State& state) {
    constexpr std::uint64_t w = 1920, h = 1080;
    const auto mode = state.range(0);  // 0 nearest, 1 sharp, 2 area
    const auto [rw, rh] = render::reduced_size(w, h, mode == 2 ? 150 : 75);
    render::ReducedFrame frame;
    render::fit_reduced_frame(frame, rw, rh);
    for (std::size_t i = 0; i < frame.colour.size(); ++i) frame.colour[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::uint32_t> target(w * h), copy(w * h);
    double scaling = 0, copying = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        render::scale_back(frame, rh, target.data(), w, w, h, mode == 1);
        auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), target.data(), target.size() * 4);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(copy.data());
        scaling += std::chrono::duration<double>(t1 - t0).count();
        copying += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = copying > 0 ? scaling / copying : 0;
}
BENCHMARK(scale_back)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
