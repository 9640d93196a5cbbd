/*
 * Holds the shared parts of an open session, each behind its own lock: the state, the peer table,
 * the wake address and the end action. The two take functions empty their slot as they read it, so
 * whichever thread comes first gets the value and a later one gets nothing. Signals are collected
 * from the state as shared pointers, which lets wake_all run after the state lock is released.
 */
#include "net/dp_session/session.hpp"

#include <utility>

#include "net/dp_session/peer_link.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net::dp_session {

void StopSignal::stop() {
    {
        std::lock_guard hold(lock);
        // Changed under the lock, so a waiter that has just tested the flag cannot miss the notify
        // that follows.
        stopped = true;
    }
    changed.notify_all();
}

bool StopSignal::is_stopped() {
    std::lock_guard hold(lock);
    return stopped;
}

std::uint32_t SessionState::first_local_player() const {
    return local_players.empty() ? 0 : local_players.begin()->first;
}

WakeList SessionState::all_local_signals() const {
    WakeList signals;
    for (const auto& [player, signal] : local_players) {
        // Players without a signal are left out because wake_all dereferences each entry
        // unchecked.
        if (signal) signals.push_back(signal);
    }
    return signals;
}

void wake_all(const WakeList& signals) {
    for (const auto& signal : signals) signal->set();
}

DpSession::DpSession(SessionSetup setup)
    : local_peer_id_(setup.local_peer_id),
      port_(setup.port),
      password_(setup.password),
      timing_(setup.timing) {
    state_.description = std::move(setup.description);
    state_.players = std::move(setup.players);
    state_.groups = std::move(setup.groups);
}

DpSession::~DpSession() = default;

std::uint32_t DpSession::clock_milliseconds() const {
    if (clock_) return clock_();
    const auto since = std::chrono::steady_clock::now() - start_;
    if (since.count() < 0) return 0;
    // The cast keeps the low 32 bits, so the clock starts again from 0 after 2^32 milliseconds,
    // about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<milliseconds>(since).count());
}

void DpSession::set_wake_address(std::optional<WakeAddress> address) {
    std::lock_guard hold(wake_lock_);
    wake_ = address;
}

std::optional<WakeAddress> DpSession::take_wake_address() {
    std::lock_guard hold(wake_lock_);
    return std::exchange(wake_, std::nullopt);
}

void DpSession::set_end_action(std::function<void()> action) {
    std::lock_guard hold(guard_lock_);
    end_action_ = std::move(action);
}

std::function<void()> DpSession::take_end_action() {
    std::lock_guard hold(guard_lock_);
    return std::exchange(end_action_, nullptr);
}

void DpSession::set_local_player(std::uint32_t player, std::shared_ptr<sync::Signal> wake) {
    std::lock_guard hold(state_lock);
    state_.local_players[player] = std::move(wake);
}

void send_to_peer(DpSession& session, std::uint32_t peer, Bytes frame) {
    std::lock_guard hold(session.peer_lock);
    const auto link = session.peers().find(peer);
    // The link is used while the peer lock is held, so its table entry cannot be removed during
    // the call.
    if (link != session.peers().end()) peer::send_frame(*link->second, std::move(frame));
}

}  // namespace zelk::net::dp_session
