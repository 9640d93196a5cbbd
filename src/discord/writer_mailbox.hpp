// The presence activity and the one-slot mailbox that hands the newest one to the Discord writer
// thread: only the newest unsent activity waits, so the writer never sees a backlog.
#pragma once

#include <chrono>
#include <cstdint>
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

// Puts the activity in the slot unless the slot is full with an equal one; a replaced unsent
// activity is dropped. Each stored activity adds 1 to the wake counter and wakes every waiter.
void hand_to_writer(const Activity& activity);
// The writer's side: waits up to the timeout for a full slot and empties it.
std::optional<Activity> take_activity(std::chrono::milliseconds timeout);
// How many activities were stored since the start.
std::uint64_t wake_count();

}  // namespace zelk::discord
