// The presence activity and the one-slot mailbox that hands the newest one to the Discord writer
// thread: only the newest unsent activity waits, so the writer never sees a backlog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace zelk::discord {

struct Activity {
    std::optional<std::uint64_t> started_at;  // seconds since the Unix epoch
    std::string details;                      // the first line
    std::string large_key, large_text;
    std::optional<std::string> state;  // the second line
    std::optional<std::string> small_key, small_text;
    bool operator==(const Activity&) const = default;
};

// What the frame step and the writer share: the slot (an activity, or none for no activity),
// the stop flag and the wake counter, under one lock.
class PresenceMailbox {
  public:
    // Puts the activity in the slot unless the slot is full with an equal one; a replaced unsent
    // activity is dropped. Each stored activity adds 1 to the wake counter and wakes every waiter.
    void hand(std::optional<Activity> activity);
    // Waits up to the timeout (none: without one) for a full slot or the stop, and empties the
    // slot. The outer none: nothing came.
    std::optional<std::optional<Activity>> take(std::optional<std::chrono::milliseconds> timeout);
    // Sets the stop flag and wakes every waiter.
    void stop();
    bool stopped();
    std::uint64_t wakes();

  private:
    std::mutex lock_;
    std::condition_variable woken_;
    std::optional<Activity> slot_;
    bool full_ = false, stop_ = false;
    std::uint64_t wakes_ = 0;
};

// The process's mailbox, which the frame step fills and the writer thread empties.
PresenceMailbox& presence_mailbox();

void hand_to_writer(const Activity& activity);
// How many activities were stored since the start.
std::uint64_t wake_count();

}  // namespace zelk::discord
