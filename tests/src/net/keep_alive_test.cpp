// The host's pings and the latency table it makes of the answers, on a clock the test sets.
#include <gtest/gtest.h>

#include "net/dp_session/keep_alive.hpp"
#include "session_rig.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

// Steps a host's pings and their answers by hand, then runs the real ping loop on a thread. A ping
// carries the clock's time as its value; take_pong matches that value to an unanswered ping, and
// the time passed since goes into the latency table, which is sent to the machine. Each ping is
// read off the link as it is sent, so the next frame read is the table.
struct PingedHost {
    DpSession host;
    std::atomic<std::uint32_t> now{0};
    PairedMachine machine{host, 2};

    PingedHost() {
        host.set_clock([this] { return now.load(); });
    }
    void ping_at(std::uint32_t time) {
        now = time;
        ping_machines(host);
        EXPECT_EQ(machine.far.next_frame(), SessionFrame(frame::Ping{time}));
    }
    std::optional<std::uint32_t> latency() {
        std::lock_guard hold(host.state_lock);
        const auto found = host.state().latency.find(2);
        // No entry means no answer has counted yet, which is not the same as a latency of 0.
        if (found == host.state().latency.end()) return std::nullopt;
        return found->second;
    }
};

TEST(KeepAlive, AnswersAreSmoothedIntoTheLatencyTableThatEveryMachineIsSent) {
    PingedHost p;
    p.ping_at(1000);
    p.now = 1100;
    take_pong(p.host, 2, 1000);
    EXPECT_EQ(p.latency(), 100u);
    EXPECT_EQ(p.machine.far.next_frame(), SessionFrame(frame::LatencyTable{{{2, 100}}}));

    p.ping_at(2000);
    p.now = 2200;
    take_pong(p.host, 2, 2000);
    // The new time is 200, and (3 * 100 + 200) / 4 = 125.
    EXPECT_EQ(p.latency(), 125u);
    EXPECT_EQ(p.machine.far.next_frame(), SessionFrame(frame::LatencyTable{{{2, 125}}}));

    // Answered once only.
    take_pong(p.host, 2, 2000);
    EXPECT_EQ(p.latency(), 125u);
}

TEST(KeepAlive, ANinthUnansweredPingDropsTheOldestWhoseLateAnswerChangesNothing) {
    PingedHost p;
    // Pings 5000 to 5008: the ninth pushes out 5000, and 5001 is now the oldest.
    for (std::uint32_t i = 0; i < 9; ++i) p.ping_at(5000 + i);
    p.now = 6000;
    take_pong(p.host, 2, 5000);
    EXPECT_EQ(p.latency(), std::nullopt);
    take_pong(p.host, 2, 5001);
    EXPECT_EQ(p.latency(), 999u);
    // No table was sent for the dropped ping: the first one the machine reads is the answer's.
    EXPECT_EQ(p.machine.far.next_frame(), SessionFrame(frame::LatencyTable{{{2, 999}}}));
}

TEST(KeepAlive, TheClockWrapsInAReturnTime) {
    PingedHost p;
    p.ping_at(0xFFFFFFF0u);
    p.now = 0x10;
    take_pong(p.host, 2, 0xFFFFFFF0u);
    // 0x10 - 0xFFFFFFF0 in 32 bits is 0x20.
    EXPECT_EQ(p.latency(), 0x20u);
}

TEST(KeepAlive, PingsEachIntervalUntilTheStopSignal) {
    SessionSetup setup;
    setup.timing.ping_interval = 5ms;
    auto host = DpSession::make(std::move(setup));
    PairedMachine machine(*host, 2);
    std::thread pinging([weak = std::weak_ptr<DpSession>(host), stop = host->stop_signal()] {
        keep_alive(weak, stop, 5ms);
    });
    for (int i = 0; i < 2; ++i) {
        const auto ping = machine.far.next_frame();
        // EXPECT, not ASSERT: returning early would destroy a thread not yet joined, which ends
        // the program.
        EXPECT_TRUE(ping && std::holds_alternative<frame::Ping>(*ping));
    }
    host->stop_signal()->stop();
    pinging.join();
}

TEST(KeepAlive, EndsOnceTheSessionIsGone) {
    auto host = DpSession::make({});
    std::weak_ptr<DpSession> weak = host;
    // Taken while the session exists and never set, so the loop can end only because the weak
    // pointer has expired.
    auto stop = host->stop_signal();
    host.reset();
    keep_alive(weak, stop, 1ms);  // returns
}

}  // namespace
}  // namespace zelk::net::dp_session
