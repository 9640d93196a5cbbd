// The overview's build on a stage map whose 128 x 128 tiles are all filled (2,048 x 2,048 texels
// of four bytes), against a plain copy of the same texels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "hud/textures/overview_map.hpp"

namespace zelk::race {
namespace {

void OverviewOverCopy(benchmark::State& state) {
    std::vector<MapTile> records(128 * 128);
    std::vector<std::uint8_t> pixels(128 * 128 * 1024);
    for (std::size_t n = 0; n < records.size(); ++n) records[n] = {MapTileKind::Filled, n * 1024};
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    const MapTiles tiles{records, pixels, 4, 0, {INT32_MIN, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}};
    std::vector<std::uint8_t> copy(pixels.size());
    double build = 0, plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(overview_map(tiles));
        build += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["build_over_copy"] = build / plain;
}
BENCHMARK(OverviewOverCopy)->Iterations(3);

}  // namespace
}  // namespace zelk::race
