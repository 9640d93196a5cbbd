/*
 * Runs the joiner's handshake and, once the host has welcomed this machine, builds the local
 * session around the link. The hello goes out first, and a password challenge adds one more
 * exchange; whatever frame is held after that must be a refusal or a welcome. A welcome becomes a
 * SessionSetup only when it keeps to the limits. The writer is started and entered in the peer
 * table before the reader thread, so the reader starts with a link it can answer on.
 */
#include "net/dp_session/join.hpp"

#include <algorithm>
#include <utility>

#include "net/dp_session/link_thread.hpp"
#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"

namespace zelk::net::dp_session {

namespace {

SessionError join_failure(SessionErrorKind kind) { return {kind, 0}; }

// One frame read within the limit. A host that closes or resets the link on the hello runs
// another version (it does not know this one's hello); other errors are silence.
Result<Bytes, SessionError> join_answer(LinkStream& stream, milliseconds limit, bool closing_means_version) {
    (void)stream.set_read_limit(limit);
    auto read = wire::read_frame(stream);
    (void)stream.set_read_limit(std::nullopt);
    // The read limit is already off again, whatever the read gave, because the same stream later
    // goes to the host reader, which may wait through long silences. A reset on the hello gives
    // OtherVersion, but a reset after the proof gives HostTooSlow.
    if (!read.ok()) {
        if (closing_means_version && closed_by_other_side(read.error())) return join_failure(SessionErrorKind::OtherVersion);
        return join_failure(SessionErrorKind::HostTooSlow);
    }
    // Callers look at the first byte without a check of their own, so an empty frame has to end
    // here.
    if (read->empty()) return join_failure(SessionErrorKind::NoConnectionToHost);
    return std::move(read).value();
}

bool welcome_within(const std::string& name, const Bytes& data) {
    return name.size() <= longest_name && data.size() <= longest_data;
}

// The welcome's session, when it keeps to the session's limits.
std::optional<SessionSetup> welcomed(std::span<const std::uint8_t> payload, std::uint32_t& peer) {
    auto decoded = wire::decode_frame(payload);
    auto* welcome = decoded ? std::get_if<frame::Welcome>(&*decoded) : nullptr;
    // The counts are checked before anything is copied, and they count entries: a repeated id
    // still counts, though insert_or_assign below keeps only its last entry.
    if (!welcome || welcome->players.size() > most_players || welcome->groups.size() > most_groups) return std::nullopt;
    // The host is peer 1 and gives its machines 2 and up: a welcome naming this machine 0 or 1
    // would have it answer its own requests and route its own data as if it hosted.
    if (welcome->peer_id < first_joiner_peer_id) return std::nullopt;
    SessionSetup setup;
    for (auto& [id, player] : welcome->players) {
        if (!welcome_within(player.name, player.data)) return std::nullopt;
        setup.players.insert_or_assign(id, std::move(player));
    }
    for (auto& [id, group] : welcome->groups) {
        if (!welcome_within(group.name, group.data) || group.members.size() > most_members) return std::nullopt;
        setup.groups.insert_or_assign(id, std::move(group));
    }
    // Written only once the whole welcome has passed, so a refused one leaves the caller's value
    // alone.
    peer = welcome->peer_id;
    setup.description = std::move(welcome->description);
    return setup;
}

}  // namespace

// An early return destroys the stream with its unique_ptr, so the steps before the writer starts
// need no cleanup.
Result<std::shared_ptr<DpSession>, SessionError> join(std::unique_ptr<LinkStream> stream, std::uint16_t port,
                                                      std::span<const std::uint8_t> password,
                                                      const SessionTiming& timing) {
    if (!wire::send_frame(*stream, frame::Hello{}).ok()) return join_failure(SessionErrorKind::NoConnectionToHost);
    auto reply = join_answer(*stream, timing.answer_limit, true);
    if (!reply.ok()) return std::move(reply).error();
    Bytes got = std::move(reply).value();

    if (got[0] == static_cast<std::uint8_t>(wire::FrameType::PasswordChallenge)) {
        const auto decoded = wire::decode_frame(got);
        const auto* challenge = decoded ? std::get_if<frame::Challenge>(&*decoded) : nullptr;
        if (!challenge) return join_failure(SessionErrorKind::NoConnectionToHost);
        // The password itself is not sent: the salt and password give a key, and the answer is a
        // proof made from that key and the host's nonce.
        const password::Key key = password::stretch_key(challenge->salt, password);
        if (!wire::send_frame(*stream, frame::Proof{password::proof(challenge->nonce, key)}).ok())
            return join_failure(SessionErrorKind::NoConnectionToHost);
        // By now the host has understood the hello, so a closed link no longer points to another
        // version; hence false.
        auto next = join_answer(*stream, timing.proof_answer_limit, false);
        if (!next.ok()) return std::move(next).error();
        got = std::move(next).value();
    }

    if (got[0] == static_cast<std::uint8_t>(wire::FrameType::Refusal)) {
        // Skips the type byte to reach the refusal code; a refusal too short to hold one counts as
        // NoNewPlayers.
        wire::Cursor cursor{std::span<const std::uint8_t>(got).subspan(1)};
        const auto code = cursor.u32();
        if (!code) return join_failure(SessionErrorKind::NoNewPlayers);
        return error_from_code(*code, 0).error();
    }

    std::uint32_t peer = 0;
    auto setup = welcomed(got, peer);
    if (!setup) return join_failure(SessionErrorKind::NoConnectionToHost);
    (void)stream->set_write_limit(timing.answer_limit);
    setup->local_peer_id = peer;
    setup->port = port;
    setup->timing = timing;
    auto session = DpSession::make(std::move(*setup));

    // The link needs a stream of its own, since this one goes to the reader.
    auto handle = stream->second_handle();
    if (!handle.ok()) return join_failure(SessionErrorKind::NoConnectionToHost);
    auto link = peer::start_writer(std::move(handle).value());
    if (!link) return join_failure(SessionErrorKind::NoConnectionToHost);
    {
        std::lock_guard hold(session->peer_lock);
        session->peers()[host_peer_id] = link;
    }
    // std::function needs a callable that can be copied and a unique_ptr cannot be, so the stream
    // travels in a shared box and is moved out when the thread runs.
    auto box = std::make_shared<std::unique_ptr<LinkStream>>(std::move(stream));
    // If the reader cannot start, the writer still holds a handle, so dropping the stream would
    // not end the connection; shutting it down does so for every handle.
    if (!start_link_thread("host reader", [session, box] { follow_host(session, std::move(*box)); })) {
        (void)link->stream->shut_down();
        return join_failure(SessionErrorKind::NoConnectionToHost);
    }
    return session;
}

}  // namespace zelk::net::dp_session
