// What the session tests share: a hosted session on a loopback listener whose accepting thread
// admits every connection, joining it, a stream whose writes can be held (a machine that has
// stopped reading), a raw peer that speaks frames by hand, and waits on events (a queued
// message, a released session) that give up only after a generous bound, so a fault fails the
// test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "net/dp_session/close.hpp"
#include "net/dp_session/host.hpp"
#include "net/dp_session/join.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "zelk/platform/sync/signal.hpp"
#include "zelk/test/loopback.hpp"

namespace zelk::net::dp_session::rig {

using namespace std::chrono_literals;

// How long a wait for an event goes on before the test gives up: never reached when all is well.
inline constexpr auto give_up_after = 20s;

// Looks every millisecond until the condition holds; false when the bound passed first. (A
// yielding spin kept a whole core busy for every wait.)
template <typename Condition>
bool eventually(Condition condition) {
    const auto bound = std::chrono::steady_clock::now() + give_up_after;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The session's waits with only the one a test is about made short: every other answer may take
// its time on a busy machine without turning into a time-out.
inline SessionTiming with_short_wait(std::chrono::milliseconds SessionTiming::*wait) {
    SessionTiming timing;
    timing.*wait = 100ms;
    return timing;
}

// Waits until every thread has let go of the session.
inline bool released(std::weak_ptr<DpSession> session) {
    return eventually([&] { return session.expired(); });
}

inline std::unique_ptr<LinkStream> socket_stream(test::Socket socket) {
    return std::make_unique<SocketLink>(socket.release());
}

// A local player of a session with the signal its messages set.
struct LocalPlayer {
    std::shared_ptr<sync::Signal> wake = std::make_shared<sync::Signal>(true);

    LocalPlayer(DpSession& session, std::uint32_t id) { session.set_local_player(id, wake); }

    // The messages queued so far and those that come, until there are at least n.
    std::vector<ReceivedMessage> take(DpSession& session, std::size_t n) {
        std::vector<ReceivedMessage> taken;
        const auto bound = std::chrono::steady_clock::now() + give_up_after;
        while (true) {
            {
                std::lock_guard hold(session.state_lock);
                while (auto message = take_received(session.state())) taken.push_back(std::move(*message));
            }
            if (taken.size() >= n || std::chrono::steady_clock::now() > bound) return taken;
            timespec deadline{};
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            (void)wake->wait_until(deadline.tv_sec + 1, static_cast<std::uint32_t>(deadline.tv_nsec));
        }
    }
};

// A host on 127.0.0.1 whose accepting thread hands every connection to start_machine.
class LoopbackHost {
  public:
    explicit LoopbackHost(SessionSetup setup = {}) : session_(DpSession::make(std::move(setup))) {
        accepting_ = std::thread([this] {
            while (true) {
                test::Socket socket = listener_.accept();
                if (stopping_.load() || !socket.valid()) return;
                peer::start_machine(session_, socket_stream(std::move(socket)));
            }
        });
    }
    ~LoopbackHost() {
        stopping_.store(true);
        (void)test::connect_loopback(listener_.port());
        accepting_.join();
        close(*session_);
        std::weak_ptr<DpSession> gone = session_;
        session_.reset();
        EXPECT_TRUE(released(gone));
    }

    DpSession& session() { return *session_; }
    const std::shared_ptr<DpSession>& shared() { return session_; }
    std::uint16_t port() const { return listener_.port(); }

    Result<std::shared_ptr<DpSession>, SessionError> join(std::span<const std::uint8_t> password = {},
                                                          const SessionTiming& timing = {}) {
        return dp_session::join(socket_stream(test::connect_loopback(port())), port(), password, timing);
    }

  private:
    test::LoopbackListener listener_;
    std::shared_ptr<DpSession> session_;
    std::atomic<bool> stopping_{false};
    std::thread accepting_;
};

// Closes a joined session and waits until its threads have let go of it.
inline void leave(std::shared_ptr<DpSession>& joined) {
    close(*joined);
    std::weak_ptr<DpSession> gone = joined;
    joined.reset();
    EXPECT_TRUE(released(gone));
}

// A machine at the other end of a socket, speaking frames by hand.
struct RawPeer {
    std::unique_ptr<LinkStream> link;

    explicit RawPeer(test::Socket socket) : link(socket_stream(std::move(socket))) {}

    void send(const SessionFrame& frame) { ASSERT_TRUE(wire::send_frame(*link, frame).ok()); }
    void send_payload(const Bytes& payload) { ASSERT_TRUE(wire::write_frame(*link, payload).ok()); }
    // The next frame's payload; empty at the end of the link.
    Bytes next() {
        auto payload = wire::read_frame(*link);
        return payload.ok() ? std::move(payload).value() : Bytes{};
    }
    std::optional<SessionFrame> next_frame() { return wire::decode_frame(next()); }
    // The next frame that is not a ping (a host pings on its own time).
    std::optional<SessionFrame> next_but_pings() {
        for (;;) {
            Bytes payload = next();
            if (payload.empty() || payload[0] != static_cast<std::uint8_t>(wire::FrameType::Ping))
                return wire::decode_frame(payload);
        }
    }
};

// A machine entered in a host's peer table over a socket pair, its far end read by the test.
struct PairedMachine {
    RawPeer far;

    static test::Socket pair_of(test::Socket& near) {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        near = test::Socket(ends[0]);
        return test::Socket(ends[1]);
    }
    PairedMachine(DpSession& host, std::uint32_t peer, test::Socket near = test::Socket())
        : far(pair_of(near)) {
        auto link = peer::start_writer(socket_stream(std::move(near)));
        std::lock_guard hold(host.peer_lock);
        host.peers()[peer] = std::move(link);
    }
};

// A stream in memory: reads give what the test put in and then wait; writes go through while
// the allowance lasts and then hang until the stream is shut, like a machine that stopped reading.
struct HeldStreamState {
    std::mutex lock;
    std::condition_variable changed;
    Bytes incoming;
    std::vector<Bytes> written;
    std::size_t writes_allowed = SIZE_MAX;
    bool write_waiting = false;
    bool shut = false;
    int shut_downs = 0;

    void give(const Bytes& frame_payload) {
        std::lock_guard hold(lock);
        wire::put_u32(incoming, static_cast<std::uint32_t>(frame_payload.size()));
        wire::put_raw(incoming, frame_payload);
        changed.notify_all();
    }
    void wait_for_a_held_write() {
        std::unique_lock hold(lock);
        changed.wait(hold, [&] { return write_waiting; });
    }
};

class HeldStream final : public LinkStream {
  public:
    explicit HeldStream(std::shared_ptr<HeldStreamState> state) : state_(std::move(state)) {}

    Result<std::size_t> read_some(std::span<std::uint8_t> out) override {
        std::unique_lock hold(state_->lock);
        state_->changed.wait(hold, [&] { return !state_->incoming.empty() || state_->shut; });
        const std::size_t n = std::min(out.size(), state_->incoming.size());
        std::copy_n(state_->incoming.begin(), n, out.begin());
        state_->incoming.erase(state_->incoming.begin(), state_->incoming.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    Status write_all(std::span<const std::uint8_t> bytes) override {
        std::unique_lock hold(state_->lock);
        if (state_->shut) return Error::bad_input("shut");
        if (state_->writes_allowed == 0) {
            state_->write_waiting = true;
            state_->changed.notify_all();
            state_->changed.wait(hold, [&] { return state_->shut; });
            return Error::bad_input("shut");
        }
        --state_->writes_allowed;
        state_->written.emplace_back(bytes.begin(), bytes.end());
        state_->changed.notify_all();
        return ok();
    }
    Result<std::unique_ptr<LinkStream>> second_handle() override {
        return std::unique_ptr<LinkStream>(std::make_unique<HeldStream>(state_));
    }
    Status shut_down() override {
        std::lock_guard hold(state_->lock);
        state_->shut = true;
        ++state_->shut_downs;
        state_->changed.notify_all();
        return ok();
    }
    Status set_read_limit(TimeLimit) override { return ok(); }
    Status set_write_limit(TimeLimit) override { return ok(); }

  private:
    std::shared_ptr<HeldStreamState> state_;
};

}  // namespace zelk::net::dp_session::rig
