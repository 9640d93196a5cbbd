// The network warning for a message that cannot be used: one program-log line per player and
// text in any 10 seconds (the next one counting the repeats between), and once in the run a
// notice to the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::net {

class DroppedMessageLog {
  public:
    using Clock = std::function<std::chrono::steady_clock::duration()>;
    explicit DroppedMessageLog(Clock clock);

    // The player is its index (shown counted from 1), or none when it is not known ("?").
    void report(std::optional<std::uint32_t> player, std::string_view text);
    std::size_t keys();
    // Forgets every line written: the next report of each is written.
    void forget();

  private:
    struct Entry {
        std::chrono::steady_clock::duration logged{};
        std::uint32_t repeats = 0;
    };
    Clock clock_;
    std::mutex lock_;
    std::map<std::string, Entry> entries_;
};

// The process's warning, on the monotonic clock.
void report_dropped_message(std::optional<std::uint32_t> player, std::string_view text);
// Forgets the lines the process's warning wrote, so the next of each is written (a test's fresh
// start).
void forget_dropped_messages();

}  // namespace zelk::net
