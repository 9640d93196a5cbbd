// The cost of game arithmetic: a three-term dot product through the rounding value type in
// round-to-nearest (where every primitive must cost nothing beyond the plain operation) and in
// a directed mode, and the fdlibm sine.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"

namespace {

using zelk::x87::Value;

void dot_in_mode(benchmark::State& state) {
    zelk::x87::load_control_word(static_cast<std::uint16_t>(0x027F | (state.range(0) << 10)));
    double p[3] = {0.1, 0.2, 0.3}, q[3] = {1.7, 2.9, 3.1};
    for (auto _ : state) {
        Value d = zelk::x87::dot3(p[0], q[0], p[1], q[1], p[2], q[2]);
        benchmark::DoNotOptimize(d);
        p[0] = d.f64() * 1e-3;
    }
    zelk::x87::load_control_word(zelk::x87::initial_control_word);
}
BENCHMARK(dot_in_mode)->Arg(0)->Arg(1)->Arg(3);

void plain_dot(benchmark::State& state) {
    double p[3] = {0.1, 0.2, 0.3}, q[3] = {1.7, 2.9, 3.1};
    for (auto _ : state) {
        double d = p[0] * q[0] + (p[1] * q[1] + p[2] * q[2]);
        benchmark::DoNotOptimize(d);
        p[0] = d * 1e-3;
    }
}
BENCHMARK(plain_dot);

void fdlibm_sine(benchmark::State& state) {
    double x = 0.5;
    for (auto _ : state) {
        double s = zelk::fdlibm::sin(x);
        benchmark::DoNotOptimize(s);
        x += 0.37;
    }
}
BENCHMARK(fdlibm_sine);

}  // namespace
