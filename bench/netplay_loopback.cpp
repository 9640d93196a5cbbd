// Eight machines' race messages through a host on loopback: a hosted session and seven sessions
// joined to it over TCP, each machine with its net store and its receive worker on a thread of its
// own, as the lobby leaves them for a race. A second of racing is 100 drive steps; in each step
// every machine sends its J, P and X messages to the race (framed, sent to the host, routed on to
// the others), and the step ends once every machine's inboxes hold the 21 messages of the other
// seven, which it takes as its drive step does. Reported: the 100 steps' wall time as the share
// of that second (share_of_the_second), so 1 means the messages alone would fill the race.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "logfile/game_log.hpp"
#include "net/inboxes.hpp"
#include "net/lobby/players_found.hpp"
#include "net/race_message.hpp"
#include "net_machine.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::net {
namespace {

constexpr std::uint32_t machine_count = 8;
constexpr int steps_a_second = 100;
constexpr std::uint8_t message_kinds[] = {message_kind_j, message_kind_p, message_kind_x};
constexpr std::uint32_t messages_a_step = (machine_count - 1) * std::size(message_kinds);

// A machine of the race with the game state its messages are read from.
struct RacingMachine : machine_rig::NetMachine {
    RacingMachine() { test::place_race_cars(*game, machine_count); }
    // What waits in the inboxes, taken.
    std::uint32_t take_arrived() {
        auto taken = with_inboxes(store, [&](Inboxes& inboxes) { return take_inbox(store, inboxes); });
        std::uint32_t count = 0;
        if (taken.ok())
            for (const TakenInbox& inbox : *taken) count += inbox.count;
        return count;
    }

    std::unique_ptr<Session> game = session::build_session();
};

// Every machine's messages of one step sent and taken; false when a send failed or the messages
// did not all arrive within the rig's bound.
bool race_step(std::array<RacingMachine, machine_count>& machines) {
    for (RacingMachine& machine : machines)
        for (const std::uint8_t kind : message_kinds)
            if (!send_player_message(*machine.game, machine.store, {message_label(kind), kind}).ok()) return false;
    for (RacingMachine& machine : machines) {
        std::uint32_t arrived = 0;
        const auto bound = std::chrono::steady_clock::now() + machine_rig::give_up_after;
        while (arrived < messages_a_step) {
            arrived += machine.take_arrived();
            if (std::chrono::steady_clock::now() > bound) return false;
            if (arrived < messages_a_step) std::this_thread::yield();
        }
    }
    return true;
}

void EightMachinesOnLoopback(benchmark::State& state) {
    logfile::set_log_enabled(false);
    dp_session::rig::LoopbackHost hosting;
    {
        // The machines go before the host session, which closes last.
        std::array<RacingMachine, machine_count> machines;
        machines[0].enter(hosting.shared(), "Host", player_flags::hosts | player_flags::ready);
        for (std::uint32_t m = 1; m < machine_count; ++m) {
            auto joined = hosting.join();
            if (!joined.ok()) {
                state.SkipWithError("a machine could not join");
                return;
            }
            machines[m].enter(std::move(joined).value(), "Driver " + std::to_string(m), player_flags::ready);
        }
        for (RacingMachine& machine : machines) {
            if (!dp_session::rig::eventually([&] { return machine.players_seen() == machine_count; }) ||
                !player_found(machine.store).ok()) {
                state.SkipWithError("the machines did not all see each other");
                return;
            }
        }
        for (RacingMachine& machine : machines) machine.start_worker();
        // What the players' changes left in the inboxes goes before the first second.
        for (RacingMachine& machine : machines) (void)machine.take_arrived();

        double seconds = 0;
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            for (int step = 0; step < steps_a_second; ++step)
                if (!race_step(machines)) {
                    state.SkipWithError("a step's messages did not all arrive");
                    return;
                }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        state.counters["share_of_the_second"] = seconds / static_cast<double>(state.iterations());
    }
}
BENCHMARK(EightMachinesOnLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace zelk::net
