// The RGBA conversion of a 1024 x 1024 texture whose 16-bit texels go through their channel
// masks, as a ratio to a memcpy of the texture's bytes: the counter ratio is the conversion's
// time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "render/textures/pending_changes.hpp"

namespace {

void to_rgba_masked(benchmark::State& state) {
    constexpr std::uint64_t side = 1024;
    zelk::draw_calls::TextureItem item;
    item.width = item.height = side;
    item.bytes_per_texel = 2;
    item.row_pitch = side * 2;
    item.masks = {0x1F, 0x7E0, 0xF800, 0};
    std::vector<std::uint8_t> texels(side * side * 2);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> copy(texels.size());
    double converting = 0, copying = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto rgba = zelk::render::textures::to_rgba(texels, item);
        benchmark::DoNotOptimize(rgba.data());
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), texels.data(), texels.size());
        benchmark::DoNotOptimize(copy.data());
        const auto t2 = std::chrono::steady_clock::now();
        converting += std::chrono::duration<double>(t1 - t0).count();
        copying += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = copying > 0 ? converting / copying : 0;
}
BENCHMARK(to_rgba_masked)->Unit(benchmark::kMillisecond);

}  // namespace
