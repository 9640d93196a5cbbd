/*
 * Passes the newest activity between threads through one slot, guarded by a mutex and a condition
 * variable. An empty activity is itself a value to pass on, so full_, not the slot, tells whether
 * something waits. The stop flag is never lowered again.
 */
#include "discord/writer_mailbox.hpp"

namespace zelk::discord {

void PresenceMailbox::hand(std::optional<Activity> activity) {
    {
        std::lock_guard guard(lock_);
        // Equal ones are skipped only while unsent: after a take, the same activity is stored
        // again and wakes the writer.
        if (full_ && slot_ == activity) return;
        slot_ = std::move(activity);
        full_ = true;
        ++wakes_;
    }
    woken_.notify_all();
}

std::optional<std::optional<Activity>> PresenceMailbox::take(std::optional<std::chrono::milliseconds> timeout) {
    std::unique_lock guard(lock_);
    const auto ready = [&] { return full_ || stop_; };
    if (timeout) {
        woken_.wait_for(guard, *timeout, ready);
    } else {
        woken_.wait(guard, ready);
    }
    // A waiting activity is given out even after the stop, so callers ask stopped() themselves.
    if (!full_) return std::nullopt;
    full_ = false;
    return std::move(slot_);
}

void PresenceMailbox::stop() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    woken_.notify_all();
}

bool PresenceMailbox::stopped() {
    std::lock_guard guard(lock_);
    return stop_;
}

std::uint64_t PresenceMailbox::wakes() {
    std::lock_guard guard(lock_);
    return wakes_;
}

PresenceMailbox& presence_mailbox() {
    // Never destroyed: the detached writer may still wait on it while the process ends.
    static PresenceMailbox& box = *new PresenceMailbox;
    return box;
}

void hand_to_writer(const Activity& activity) { presence_mailbox().hand(activity); }

std::uint64_t wake_count() { return presence_mailbox().wakes(); }

}  // namespace zelk::discord
