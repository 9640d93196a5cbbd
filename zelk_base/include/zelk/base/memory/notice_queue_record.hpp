// A car's damage notice queue, one per car in the race's cells: the flags word that turns it on
// (bit 4), the count of queued notices, then per entry its message number, key and priority.
// Entry i is (message[i], key[i], priority[i]); the entries from `count` on hold nothing.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::race {

struct NoticeQueue {
    static constexpr std::uint32_t room = 32;
    static constexpr std::uint32_t queue_on = 4;
    std::uint32_t flags = queue_on;
    std::uint32_t count = 0;
    std::array<std::uint32_t, room> message{}, key{}, priority{};
};

inline constexpr std::size_t notice_queue_count = 8;  // one a car block
using NoticeQueues = std::array<NoticeQueue, notice_queue_count>;

}  // namespace zelk::race
