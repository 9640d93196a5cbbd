// The sound layer's mix of one callback (1,024 frames) with 8 to 576 playing buffers, reported
// as the share of the callback's own duration that mixing it takes ("share" below 1 keeps up).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "zelk/platform/sound/sound_buffers.hpp"

namespace {

namespace ps = zelk::platform_sound;

void callback_mix(benchmark::State& state) {
    constexpr std::size_t frames = 1024;
    std::vector<std::uint32_t> buffers;
    for (std::int64_t k = 0; k < state.range(0); ++k) {
        // 16-bit stereo voices at 22,050 Hz, looping, each at its own volume and pan.
        const std::uint32_t handle = ps::create_buffer(88200, {2, 16, 22050});
        ps::set_volume(handle, static_cast<std::int32_t>(-10 * (k % 100)));
        ps::set_pan(handle, static_cast<std::int32_t>(40 * (k % 50) - 1000));
        ps::play(handle, true);
        buffers.push_back(handle);
    }
    double mixing = 0.0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ps::mix(frames));
        mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    const double duration = static_cast<double>(frames) / ps::output_rate;
    state.counters["share"] = mixing / (static_cast<double>(state.iterations()) * duration);
    for (std::uint32_t handle : buffers) ps::release(handle);
}
BENCHMARK(callback_mix)->Arg(8)->Arg(64)->Arg(576)->UseRealTime();

}  // namespace
