#include "discord/writer_mailbox.hpp"

#include <condition_variable>
#include <mutex>

namespace zelk::discord {

namespace {

struct Mailbox {
    std::mutex lock;
    std::condition_variable woken;
    Activity slot;
    bool full = false;
    std::uint64_t wakes = 0;
};

Mailbox& mailbox() {
    static Mailbox box;
    return box;
}

}  // namespace

void hand_to_writer(const Activity& activity) {
    Mailbox& box = mailbox();
    {
        std::lock_guard guard(box.lock);
        if (box.full && box.slot == activity) return;
        box.slot = activity;
        box.full = true;
        ++box.wakes;
    }
    box.woken.notify_all();
}

std::optional<Activity> take_activity(std::chrono::milliseconds timeout) {
    Mailbox& box = mailbox();
    std::unique_lock guard(box.lock);
    if (!box.woken.wait_for(guard, timeout, [&] { return box.full; })) return std::nullopt;
    box.full = false;
    return std::move(box.slot);
}

std::uint64_t wake_count() {
    Mailbox& box = mailbox();
    std::lock_guard guard(box.lock);
    return box.wakes;
}

}  // namespace zelk::discord
