/*
 * Keeps the bounded queue between the arrival of messages and their delivery. Messages join at the
 * back and leave from the front, so they are delivered in order of arrival; the functions take no
 * lock themselves and rely on the caller's.
 */
#include "net/dp_session/receive_queue.hpp"

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::net::dp_session {

bool queue_received(SessionState& state, ReceivedMessage message) {
    // A message of 256 bytes still fits and one of 257 does not. The message is moved only on this
    // path, so the log line below can still read its size.
    if (message.bytes.size() <= longest_message && state.receive_queue.size() < receive_queue_limit) {
        state.receive_queue.push_back(std::move(message));
        return true;
    }
    if (!state.warned_full_queue) {
        state.warned_full_queue = true;
        logfile::write_program_line(fmt::format("net: dropping messages from another machine ({} bytes, {} waiting)",
                                                message.bytes.size(), state.receive_queue.size()));
    }
    return false;
}

void queue_notices(SessionState& state, std::vector<Bytes> notices) {
    const std::uint32_t receiver = state.first_local_player();
    // Notices obey the same limits as other messages, and one that does not fit is dropped without
    // the caller being told.
    for (Bytes& bytes : notices) queue_received(state, {std::move(bytes), 0, receiver});
}

std::optional<ReceivedMessage> take_received(SessionState& state) {
    if (state.receive_queue.empty()) return std::nullopt;
    ReceivedMessage oldest = std::move(state.receive_queue.front());
    state.receive_queue.pop_front();
    return oldest;
}

}  // namespace zelk::net::dp_session
