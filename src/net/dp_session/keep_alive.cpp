/*
 * Measures each machine's return time by sending it the session clock and waiting for the same
 * value to come back. The timer thread holds the session weakly and calls ping_machines once per
 * round, which notes the value under the state lock and then sends it. take_pong matches an answer
 * to a noted value, updates the latency and sends the whole table to the listed peers.
 */
#include "net/dp_session/keep_alive.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

#include "net/dp_session/link_thread.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"

namespace zelk::net::dp_session {

namespace {

// Copies the ids so that the peer lock is free again before the state lock is taken or a frame
// sent; apply_event takes the two in the order state, then peer, and nesting them the other way
// round could deadlock.
std::vector<std::uint32_t> listed_peers(DpSession& session) {
    std::vector<std::uint32_t> ids;
    std::lock_guard hold(session.peer_lock);
    for (const auto& [peer, link] : session.peers()) ids.push_back(peer);
    return ids;
}

// A quarter of the new return time and three quarters of the old latency.
std::uint32_t smoothed(std::uint32_t old_latency, std::uint32_t return_time) {
    // From 100 and a new time of 60 comes (300 + 60) / 4 = 90. The 64-bit product keeps three
    // times a large latency from overflowing.
    return static_cast<std::uint32_t>((3 * std::uint64_t{old_latency} + return_time) / 4);
}

}  // namespace

void keep_alive(std::weak_ptr<DpSession> session, std::shared_ptr<StopSignal> stop, milliseconds interval) {
    for (;;) {
        // Counted from the end of the last round, so rounds that come late do not pile up.
        const auto due = std::chrono::steady_clock::now() + interval;
        {
            std::unique_lock hold(stop->lock);
            if (stop->changed.wait_until(hold, due, [&] { return stop->stopped; })) return;
        }
        // Held only for the round: the keep-alive does not keep a session alive.
        const auto shared = session.lock();
        if (!shared) return;
        ping_machines(*shared);
    }
}

bool start_keep_alive(const std::shared_ptr<DpSession>& session) {
    // The thread shares ownership of the stop signal, which therefore outlives the session if need
    // be.
    return start_link_thread("keep-alive", [weak = std::weak_ptr<DpSession>(session), stop = session->stop_signal(),
                                                interval = session->timing().ping_interval] {
        keep_alive(weak, stop, interval);
    });
}

void ping_machines(DpSession& session) {
    const std::uint32_t now = session.clock_milliseconds();
    const Bytes ping = wire::encode_frame(frame::Ping{now});
    for (const std::uint32_t peer : listed_peers(session)) {
        {
            std::lock_guard hold(session.state_lock);
            auto& pings = session.state().outstanding_pings[peer];
            // The oldest value goes first: with eight waiting, a ninth ping drops the first, and a
            // late answer to that one is ignored. Noting the value before sending means even a
            // very quick answer finds it.
            if (pings.size() >= outstanding_ping_limit) pings.pop_front();
            pings.push_back(now);
        }
        send_to_peer(session, peer, ping);
    }
}

void take_pong(DpSession& session, std::uint32_t peer, std::uint32_t value) {
    // Unsigned subtraction stays right when the clock wraps: sent at 4294967290 and answered at 10
    // gives 16. For a value that matches no ping the result is discarded below.
    const std::uint32_t return_time = session.clock_milliseconds() - value;
    Bytes table;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        const auto pings = state.outstanding_pings.find(peer);
        if (pings == state.outstanding_pings.end()) return;
        const auto ping = std::find(pings->second.begin(), pings->second.end(), value);
        if (ping == pings->second.end()) return;
        // Each ping counts once, so a repeated answer changes nothing unless the same value was
        // noted twice.
        pings->second.erase(ping);
        const auto old = state.latency.find(peer);
        state.latency[peer] = old == state.latency.end() ? return_time : smoothed(old->second, return_time);
        frame::LatencyTable latencies;
        for (const auto& [id, latency] : state.latency) latencies.entries.push_back({id, latency});
        // Sorted by id, so the frame's order does not depend on how the latency map is walked.
        std::sort(latencies.entries.begin(), latencies.entries.end(),
                  [](const frame::Latency& a, const frame::Latency& b) { return a.peer_id < b.peer_id; });
        table = wire::encode_frame(latencies);
    }
    for (const std::uint32_t id : listed_peers(session)) send_to_peer(session, id, table);
}

}  // namespace zelk::net::dp_session
