// The car sounds of a frame: one whole sound step over eight heard and unheard cars and 36 sound
// spots followed by the 72 spot voices, as a share of the 10 ms tick, and the commands it sends.
#include <benchmark/benchmark.h>

#include <chrono>

#include "sound/car/car_sounds_all.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

void CarSoundsAll(benchmark::State& state) {
    auto shared = std::make_unique<audio::AudioShared>();
    auto sounds = test::eight_car_sounds();
    for (std::uint32_t s = 100; s < 460; ++s) test::load_test_sample(*shared, s);
    for (std::size_t k = 0; k < sounds->spot_voices.size(); ++k) sounds->spot_voices[k].id = static_cast<std::int32_t>(1000 + k);
    sounds->spot_count = shared_spot_limit;
    for (std::size_t s = 0; s < shared_spot_limit; ++s)
        sounds->spots[s] = {static_cast<std::int32_t>(s), {static_cast<float>(s), 1.0f}, 10, static_cast<std::int32_t>(1 + s % 21)};
    sounds->spots[11].kind = 13;  // kind 12 has no sound
    std::uint32_t random = 0x2545F491u;
    float scratch = 0.0f;
    std::uint32_t clock = 1000;
    CarSoundsContext context{SoundStep{*sounds, *shared, random, scratch}};
    context.game_clock = [&clock] { return clock; };
    sounds->objects[0].write()->car_voice = 0;
    double seconds = 0;
    std::uint64_t commands = 0;
    for (auto _ : state) {
        clock += 20;
        sounds->sound_stamp = clock;
        for (std::uint32_t k = 0; k < 8; ++k) {
            auto object = sounds->objects[k].write();
            object->position = {static_cast<float>(k) * 3.0f - 10.0f, 0.5f, static_cast<float>(clock % 100) * 0.1f};
            object->revs = 2000 + static_cast<std::int32_t>(clock % 5000);
            object->new_revs_sample = 1;
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(car_sounds_all(context).ok());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        commands += test::taken_commands(*shared).size();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = seconds / steps / 0.010;
    state.counters["commands_per_step"] = static_cast<double>(commands) / steps;
}
BENCHMARK(CarSoundsAll);

}  // namespace
}  // namespace zelk::sound
