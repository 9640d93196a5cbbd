// The open session on the host or a joined machine, shared among the game thread and the
// session's own threads: its copy of the session and what arrived for this machine's players
// (the state, under one lock), the links to the other machines (the peer table, under its own),
// the stop signal its close sets once, and what must end with it (a Steam lobby's guard, say).
// Where both locks are taken, the state lock comes first; no lock is held across a write.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "net/dp_session/session_state.hpp"
#include "net/password.hpp"

namespace zelk::net::dp_session {

struct PeerLink;

// Set once by the session's close; the threads that serve the session wait on it.
struct StopSignal {
    std::mutex lock;
    bool stopped = false;
    std::condition_variable changed;

    // Sets the flag and wakes every waiter.
    void stop();
    bool is_stopped();
};

using std::chrono::milliseconds;

// How long the session's machines wait for one another.
struct SessionTiming {
    milliseconds ping_interval{1000};
    milliseconds wrong_password_delay{1000};
    // A hello, the first answer to it, a proof, a write on a link.
    milliseconds answer_limit{5000};
    // A joiner's wait for the host's reply to a request.
    milliseconds reply_limit{5000};
    // The answer to a proof.
    milliseconds proof_answer_limit{10000};
    // A joiner's wait for any frame of its host (which pings every second).
    milliseconds silence_limit{30000};
    // A closing session's wait for its links' writers.
    milliseconds close_deadline{1000};
};

using PasswordRecord = password::KeyRecord;

// The host's own listening address, 127.0.0.1 and its port, which the close connects to once so
// that the accepting thread wakes.
struct WakeAddress {
    std::uint16_t port = 0;
};

struct SessionSetup {
    std::uint32_t local_peer_id = host_peer_id;
    SessionDesc description;
    PlayerMap players;
    GroupMap groups;
    std::uint16_t port = 0;
    std::optional<PasswordRecord> password;
    SessionTiming timing;
};

using PeerTable = std::unordered_map<std::uint32_t, std::shared_ptr<PeerLink>>;

class DpSession {
  public:
    explicit DpSession(SessionSetup setup = {});
    DpSession(const DpSession&) = delete;
    DpSession& operator=(const DpSession&) = delete;
    ~DpSession();

    static std::shared_ptr<DpSession> make(SessionSetup setup) { return std::make_shared<DpSession>(std::move(setup)); }

    std::uint32_t local_peer_id() const { return local_peer_id_; }
    bool hosts() const { return local_peer_id_ == host_peer_id; }
    std::uint16_t port() const { return port_; }
    const SessionTiming& timing() const { return timing_; }
    const std::optional<PasswordRecord>& password() const { return password_; }
    const std::shared_ptr<StopSignal>& stop_signal() const { return stop_; }

    // The session clock: milliseconds since the object was made, cut to 32 bits (0 while the
    // clock reads earlier than the start). A test may put its own clock in its place before the
    // session's threads start.
    std::uint32_t clock_milliseconds() const;
    void set_clock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }

    // The state and the condition requesters wait on with its lock.
    std::mutex state_lock;
    std::condition_variable reply_signal;
    SessionState& state() { return state_; }

    // The peer table, under its lock.
    std::mutex peer_lock;
    PeerTable& peers() { return peers_; }

    std::atomic<std::uint32_t> active_connections{0};

    void set_wake_address(std::optional<WakeAddress> address);
    std::optional<WakeAddress> take_wake_address();

    // What must be ended with the session; it replaces one set before.
    void set_end_action(std::function<void()> action);
    // The end action, taken out of its slot (empty when none is set or it was taken).
    std::function<void()> take_end_action();

    // Enters a player of this machine with the signal its messages wake (replacing an entry of
    // the same id).
    void set_local_player(std::uint32_t player, std::shared_ptr<sync::Signal> wake);

  private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::function<std::uint32_t()> clock_;
    const std::uint32_t local_peer_id_;
    const std::uint16_t port_;
    const std::optional<PasswordRecord> password_;
    const SessionTiming timing_;
    std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
    SessionState state_;
    PeerTable peers_;
    std::mutex wake_lock_;
    std::optional<WakeAddress> wake_;
    std::mutex guard_lock_;
    std::function<void()> end_action_;
};

// Finds the peer's link and queues the frame on it; a peer not in the table drops the frame.
void send_to_peer(DpSession& session, std::uint32_t peer, Bytes frame);

}  // namespace zelk::net::dp_session
