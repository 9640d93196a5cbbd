// Multi-producer channels between threads. A channel of capacity 0 is a rendezvous: each send
// waits until the receiver has taken the value. When every sender is gone the receiver sees the
// channel closed ("disconnected"); when the receiver is gone sends fail. A bounded channel can
// also be sent to and taken from without waiting (a full queue refuses the value), and received
// from until a deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zelk::sync {

// What a send that never waits did with its value.
enum class TrySend : std::uint8_t { Sent, Full, Disconnected };
// How a wait with a deadline ended.
enum class Waited : std::uint8_t { Value, TimedOut, Disconnected };

namespace detail {
template <typename T>
struct ChannelState {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<T> queue;
    std::size_t capacity = 0;
    std::size_t senders = 1;
    bool receiver = true;
    std::uint64_t sent = 0;   // values ever queued
    std::uint64_t taken = 0;  // values ever taken
};
}  // namespace detail

template <typename T>
class Sender {
  public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Sender(const Sender& other) : state_(other.state_) {
        std::lock_guard guard(state_->lock);
        ++state_->senders;
    }
    Sender(Sender&&) noexcept = default;
    Sender& operator=(const Sender&) = delete;
    Sender& operator=(Sender&&) = delete;
    ~Sender() {
        if (!state_) return;
        std::lock_guard guard(state_->lock);
        --state_->senders;
        state_->changed.notify_all();
    }

    // Gives false (the value dropped) when the receiver is gone.
    bool send(T value) {
        std::unique_lock guard(state_->lock);
        auto& s = *state_;
        if (s.capacity > 0) s.changed.wait(guard, [&] { return !s.receiver || s.queue.size() < s.capacity; });
        if (!s.receiver) return false;
        s.queue.push_back(std::move(value));
        std::uint64_t ticket = ++s.sent;
        s.changed.notify_all();
        if (s.capacity == 0) {
            s.changed.wait(guard, [&] { return !s.receiver || s.taken >= ticket; });
            return s.taken >= ticket;
        }
        return true;
    }

    // Queues the value at once when there is room; a full queue refuses it (a rendezvous always
    // does), a channel whose receiver is gone reports Disconnected.
    TrySend try_send(T value) {
        std::lock_guard guard(state_->lock);
        auto& s = *state_;
        if (!s.receiver) return TrySend::Disconnected;
        if (s.queue.size() >= s.capacity) return TrySend::Full;
        s.queue.push_back(std::move(value));
        ++s.sent;
        s.changed.notify_all();
        return TrySend::Sent;
    }

  private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
struct Received {
    Waited how = Waited::TimedOut;
    std::optional<T> value;  // with Waited::Value
};

template <typename T>
class Receiver {
  public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    Receiver& operator=(Receiver&&) = delete;
    ~Receiver() {
        if (!state_) return;
        std::lock_guard guard(state_->lock);
        state_->receiver = false;
        state_->queue.clear();
        state_->changed.notify_all();
    }

    // The next value, or none once the channel is empty and every sender is gone.
    std::optional<T> receive() {
        std::unique_lock guard(state_->lock);
        auto& s = *state_;
        s.changed.wait(guard, [&] { return !s.queue.empty() || s.senders == 0; });
        return take_front(s);
    }

    // The next value when one is waiting, without waiting for one.
    std::optional<T> try_receive() {
        std::lock_guard guard(state_->lock);
        return take_front(*state_);
    }

    // The next value, as receive() but waiting no later than the deadline (a deadline already
    // past still takes a value that waits, or sees the channel disconnected).
    Received<T> receive_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock guard(state_->lock);
        auto& s = *state_;
        if (!s.changed.wait_until(guard, deadline, [&] { return !s.queue.empty() || s.senders == 0; }))
            return {Waited::TimedOut, std::nullopt};
        std::optional<T> value = take_front(s);
        if (!value) return {Waited::Disconnected, std::nullopt};
        return {Waited::Value, std::move(value)};
    }

  private:
    // The first value waiting, taken under the channel's lock.
    static std::optional<T> take_front(detail::ChannelState<T>& s) {
        if (s.queue.empty()) return std::nullopt;
        T value = std::move(s.queue.front());
        s.queue.pop_front();
        ++s.taken;
        s.changed.notify_all();
        return value;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> channel(std::size_t capacity) {
    auto state = std::make_shared<detail::ChannelState<T>>();
    state->capacity = capacity;
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace zelk::sync
