// One pass of the input thread's device work for four players on pads (each pad read, its axes
// shaped through the player's resolved profile, the state words written), as the share of the
// 20 ms input tick that it takes: the counter reports the pass's time over 20 ms.
#include <benchmark/benchmark.h>

#include "input/controller_table.hpp"
#include "input/device_command.hpp"
#include "input/profiles.hpp"
#include "zelk/test/fake_pads.hpp"

namespace zelk::input {
namespace {

void FourPadPlayers(benchmark::State& state) {
    test::FakePadsInstalled pads;
    InputStore store;
    store.race_players = 4;
    for (std::uint8_t n = 0; n < player_count; ++n) {
        const std::size_t place = pads->plug(test::fake_device("pad", n));
        PadReading reading;
        reading.profile_axes = {12000, -8000, 20000, 0, 30000, -30000, 0, 0};
        reading.primary = {9000, -9000, 16000, 0, 0, 0};
        reading.buttons = 0x5;
        reading.hats[0] = 9000;
        pads->set_reading(place, reading);
    }
    for (const DeviceInfo& device : store::list_devices()) (void)store::add_controller(store, device);
    InputWorld world;
    world.control_entry = [](std::uint32_t player) -> Result<PlayerControlEntry> {
        PlayerControlEntry entry;
        entry.controller = player + 1;
        entry.sensitivity_level = 3;
        return entry;
    };
    world.device_id = [&store](std::uint32_t controller) { return store::controller_device_id(store, controller); };
    for (std::uint32_t p = 0; p < player_count; ++p) store.profile_list[p] = p;
    send_command(store, command_word(command::race, 0));
    if (!device_command(store, world).ok()) state.SkipWithError("the race command failed");
    std::uint64_t passes = 0;
    for (auto _ : state) {
        if (!device_command(store, world).ok()) state.SkipWithError("a device pass failed");
        ++passes;
    }
    benchmark::DoNotOptimize(state_words(store.players[3]));
    // Time per pass over the 20 ms tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(passes) * 0.02,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FourPadPlayers);

}  // namespace
}  // namespace zelk::input
