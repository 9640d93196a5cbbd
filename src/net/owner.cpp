#include "net/owner.hpp"

#include <algorithm>

#include "net/store.hpp"

namespace zelk::net {

Bytes copy_locked_name(GuardedSlot<std::array<std::uint8_t, 32>>& name) {
    auto held = name.lock();
    const auto end = std::find(held->begin(), held->end(), std::uint8_t{0});
    return Bytes(held->begin(), end);
}

}  // namespace zelk::net

namespace zelk::net::owner {

void push_chat_line(NetStore& store, std::uint32_t player, std::span<const std::uint8_t> text, std::uint32_t kind,
                    std::uint32_t value) {
    ChatLine line{{}, kind, value, player};
    std::copy_if(text.begin(), text.end(), std::back_inserter(line.text), [](std::uint8_t byte) { return byte >= 0x20; });
    // The kept text ends with its NUL, which the lobby looks for when it lays the line down.
    line.text.push_back(0);
    auto queue = store.chat_queue.lock();
    if (queue->size() >= chat_queue_limit) queue->pop_front();
    queue->push_back(std::move(line));
}

}  // namespace zelk::net::owner
