// The fan hash of a frame of 4,096 three-vertex fans, as a ratio to a memcpy of the frame's
// vertex bytes: the counter ratio is the hash's time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "render/frame_dump.hpp"

namespace {

namespace render = zelk::render;
namespace dc = zelk::draw_calls;

void fan_hash(benchmark::State& state) {
    dc::NotedDrawing drawing;
    auto snapshot = std::make_shared<const dc::StateSnapshotData>();
    for (std::uint32_t i = 0; i < 4096; ++i) {
        for (int v = 0; v < 3; ++v) drawing.vertices.push_back({float(i), float(v), 0.5f, 1, i, 0, 0, 0});
        dc::DrawRecord draw;
        draw.first_vertex = 3 * i;
        draw.vertex_count = 3;
        draw.snapshot = snapshot;
        drawing.draws.push_back(draw);
    }
    const render::TexelLookup none = [](std::uint32_t, std::uint32_t) { return std::optional<render::Texels>{}; };
    std::vector<dc::ScreenVertex> copy(drawing.vertices.size());
    double hashing = 0, copying = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(render::fan_hash(drawing, none));
        auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), drawing.vertices.data(), copy.size() * sizeof(dc::ScreenVertex));
        benchmark::DoNotOptimize(copy.data());
        auto t2 = std::chrono::steady_clock::now();
        hashing += std::chrono::duration<double>(t1 - t0).count();
        copying += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = copying > 0 ? hashing / copying : 0;
}
BENCHMARK(fan_hash);

}  // namespace
