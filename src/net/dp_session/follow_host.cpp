/*
 * Reads the frames the host sends over this machine's link and applies them to the local session
 * until the link ends, then marks the session lost. Each frame is sorted by its type byte, state
 * is changed under state_lock, and waiting threads are woken once the lock is released. Replies
 * wake requesters through reply_signal, while changes and data wake the signals of local players.
 * Whatever ends the read loop, lose_session runs after it, so requesters are woken then too.
 */
#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "net/dp_session/join.hpp"
#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session_copy.hpp"
#include "net/dp_session/system_messages.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net::dp_session {

namespace {

inline constexpr std::size_t most_latencies = 64;

void take_reply(DpSession& session, const frame::Reply& reply) {
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        // A reply for a number not given out yet is dropped.
        if (reply.number < state.next_request) state.replies[reply.number] = error_from_code(reply.code, reply.value);
    }
    // One signal serves requests of different numbers, so all waiters are woken; waking a single
    // one could pick a thread whose reply has not come.
    session.reply_signal.notify_all();
}

void take_change(DpSession& session, const SessionEvent& change) {
    WakeList wake;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        queue_notices(state, apply_to_copy(state, change, session.local_peer_id()));
        // Gathered after the change is applied, so the list matches the players as they now are,
        // and set after unlocking, so a woken thread does not run straight into a held state_lock.
        wake = state.all_local_signals();
    }
    wake_all(wake);
}

void take_data(DpSession& session, frame::DataToMachine& data) {
    std::shared_ptr<sync::Signal> wake;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        // Sender 0 marks this machine's own notices, and data comes only from a player of the
        // session: anything else is the host's forgery, never passed on (and said once a session).
        if (data.sender == 0 || !state.players.contains(data.sender)) {
            if (!std::exchange(state.warned_unsent_data, true))
                logfile::write_program_line(fmt::format(
                    "net: the host sent data as player {}, who is not in the session: dropped", data.sender));
            return;
        }
        const std::uint32_t receiver = data.target;
        queue_received(state, {std::move(data.message), data.sender, receiver});
        // A receiver that is not a local player still has its message handed to queue_received,
        // but no signal is set for it. The copied pointer keeps the signal alive after the lock is
        // released, even if the player is removed meanwhile.
        if (const auto own = state.local_players.find(receiver); own != state.local_players.end()) wake = own->second;
    }
    if (wake) wake->set();
}

// As many (peer, milliseconds) pairs as the count says and the frame holds, at most 64.
bool take_latencies(DpSession& session, std::span<const std::uint8_t> payload) {
    // The first byte is the frame type, which follow_frame has already read.
    wire::Cursor cursor(payload.subspan(1));
    const auto count = cursor.u32();
    if (!count) return false;
    std::unordered_map<std::uint32_t, std::uint32_t> table;
    // The test for 8 remaining bytes is what lets both reads below go unchecked. A count of 3 with
    // 20 bytes left gives two pairs, and the last 4 bytes are ignored.
    for (std::uint32_t i = 0; i < std::min<std::size_t>(*count, most_latencies) && cursor.remaining() >= 8; ++i) {
        const std::uint32_t peer = *cursor.u32();
        table[peer] = *cursor.u32();
    }
    std::lock_guard hold(session.state_lock);
    // The new table replaces the old one whole, so a peer the frame leaves out has no latency
    // afterwards.
    session.state().latency = std::move(table);
    return true;
}

// Acts on one frame; false ends the link.
bool follow_frame(DpSession& session, std::span<const std::uint8_t> payload) {
    // Reading the first byte relies on follow_host, which ends its loop on an empty payload.
    const auto type = static_cast<wire::FrameType>(payload[0]);
    switch (type) {
        case wire::FrameType::Reply:
        case wire::FrameType::Change:
        case wire::FrameType::DataToMachine:
        case wire::FrameType::Ping:
            break;
        case wire::FrameType::PutOut:
            logfile::write_program_line(put_out_line);
            return false;
        case wire::FrameType::LatencyTable:
            return take_latencies(session, payload);
        default:
            // A type not handled here is skipped and the link goes on, whereas a handled type that
            // does not decode ends it.
            return true;
    }
    auto decoded = wire::decode_frame(payload);
    if (!decoded) return false;
    if (const auto* reply = std::get_if<frame::Reply>(&*decoded)) {
        take_reply(session, *reply);
    } else if (const auto* change = std::get_if<frame::Change>(&*decoded)) {
        take_change(session, change->body);
    } else if (auto* data = std::get_if<frame::DataToMachine>(&*decoded)) {
        take_data(session, *data);
    } else if (const auto* ping = std::get_if<frame::Ping>(&*decoded)) {
        // The ping's value goes back unchanged, since the host's side takes it from the pong
        // together with the peer id.
        send_to_peer(session, host_peer_id, wire::encode_frame(frame::Pong{ping->value}));
    }
    return true;
}

// The link has ended: the session is lost, once, and the game told unless this machine closed
// it; every waiting requester fails.
void lose_session(DpSession& session) {
    WakeList wake;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        if (!state.lost) {
            state.lost = true;
            queue_notices(state, {notice::session_lost()});
            wake = state.all_local_signals();
        }
    }
    // Outside the test for lost, so requesters are woken even if the session was already marked.
    session.reply_signal.notify_all();
    if (!session.stop_signal()->is_stopped()) wake_all(wake);
}

}  // namespace

// Blocks its thread for the life of the link. The read limit makes a host silent for longer than
// silence_limit fail the read, which ends the loop like a closed link.
void follow_host(std::shared_ptr<DpSession> session, std::unique_ptr<LinkStream> stream) {
    (void)stream->set_read_limit(session->timing().silence_limit);
    Bytes payload;
    while (wire::read_frame_into(*stream, payload).ok() && !payload.empty()) {
        if (!follow_frame(*session, payload)) break;
    }
    lose_session(*session);
}

}  // namespace zelk::net::dp_session
