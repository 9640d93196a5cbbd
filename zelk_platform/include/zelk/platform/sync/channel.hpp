// Multi-producer channels between threads. A channel of capacity 0 is a rendezvous: each send
// waits until the receiver has taken the value. When every sender is gone the receiver sees the
// channel closed; when the receiver is gone sends fail.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zelk::sync {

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

    // Without waiting: false (the value dropped) when the receiver is gone or a bounded channel
    // is full. Not for a rendezvous channel.
    bool try_send(T value) {
        std::lock_guard guard(state_->lock);
        auto& s = *state_;
        if (!s.receiver || (s.capacity > 0 && s.queue.size() >= s.capacity)) return false;
        s.queue.push_back(std::move(value));
        ++s.sent;
        s.changed.notify_all();
        return true;
    }

  private:
    std::shared_ptr<detail::ChannelState<T>> state_;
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
