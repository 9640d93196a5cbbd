/*
 * Keeps received messages in fixed-size slots ordered by key until take hands them over in one go.
 * store_received drops what counts as older than the last taken key, and take moves that mark up
 * to the newest key seen, so late messages from a batch already taken do not come back.
 */
#include "zelk/core/net/inbox.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::net::inbox {
namespace {

std::uint8_t* slot_at(PlayerInbox& inbox, std::size_t slot) { return inbox.slots.data() + slot * inbox_slot_bytes; }

}  // namespace

Status store_received(PlayerInbox& inbox, std::uint8_t sequence, std::int32_t time,
                      std::span<const std::uint8_t> message) {
    if (inbox.count > inbox_slot_count) return Error::bad_input("store_received: more than 0x40 records");
    if (message.size() > inbox_message_room) return Error::bad_input("store_received: a message longer than 0xFE bytes");
    // The doubled number is cut to 8 bits, so sequences 1 and 129 both give key 2.
    const auto key = static_cast<std::uint8_t>(sequence * 2);
    // The time is noted even when the message is then dropped as too old.
    inbox.last_time = time;
    if (older(key, inbox.last_taken_key)) return ok();
    if (!older(key, inbox.newest_key)) inbox.newest_key = key;
    std::size_t place = inbox.count;
    // A full inbox gives up its first slot to make room at the end.
    if (inbox.count == inbox_slot_count) {
        std::memmove(slot_at(inbox, 0), slot_at(inbox, 1), (inbox_slot_count - 1) * inbox_slot_bytes);
        place = inbox_slot_count - 1;
    } else {
        ++inbox.count;
    }
    while (place > 0 && older(key, slot_at(inbox, place - 1)[0])) {
        std::memcpy(slot_at(inbox, place), slot_at(inbox, place - 1), inbox_slot_bytes);
        --place;
    }
    std::uint8_t* slot = slot_at(inbox, place);
    slot[0] = key;
    slot[1] = static_cast<std::uint8_t>(message.size());
    std::copy(message.begin(), message.end(), slot + 2);
    // Clears what an earlier message left in this slot.
    std::fill(slot + 2 + message.size(), slot + inbox_slot_bytes, std::uint8_t{0});
    return ok();
}

TakenInbox take(PlayerInbox& inbox) {
    const std::size_t count = std::min<std::size_t>(inbox.count, inbox_slot_count);
    TakenInbox taken;
    taken.bytes.assign(inbox.slots.begin(), inbox.slots.begin() + static_cast<std::ptrdiff_t>(count * inbox_slot_bytes));
    taken.count = inbox.count;
    inbox.count = 0;
    inbox.last_taken_key = inbox.newest_key;
    return taken;
}

}  // namespace zelk::net::inbox
