#include "net/dp_session/host.hpp"

#include <thread>
#include <utility>
#include <vector>

#include "net/dp_session/keep_alive.hpp"
#include "net/dp_session/link_thread.hpp"
#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/route.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"

namespace zelk::net::dp_session::peer {

namespace {

// One machine's count among those being served, given back however its serving ends.
struct ServedMachine {
    DpSession& session;
    ~ServedMachine() { session.active_connections.fetch_sub(1); }
};

void write_refusal(LinkStream& stream, SessionErrorKind why) {
    (void)wire::send_frame(stream, frame::Refusal{result_code({why, 0})});
}

// The hello, then the password proof where the session has one. False ends the thread.
bool admitted_machine(DpSession& session, LinkStream& stream) {
    const milliseconds limit = session.timing().answer_limit;
    (void)stream.set_write_limit(limit);
    (void)stream.set_read_limit(limit);
    auto hello = wire::read_frame(stream);
    if (!hello.ok()) return false;
    (void)stream.set_read_limit(std::nullopt);
    switch (wire::read_hello(*hello)) {
        case wire::HelloKind::ThisVersion:
            break;
        case wire::HelloKind::OtherVersion:
            write_refusal(stream, SessionErrorKind::OtherVersion);
            return false;
        case wire::HelloKind::NotOurs:
            return false;
    }
    const auto& password = session.password();
    if (!password) return true;
    frame::Challenge challenge{password->salt, {}};
    password::fill_unpredictable(challenge.nonce);
    bool proved = false;
    if (wire::send_frame(stream, challenge).ok()) {
        (void)stream.set_read_limit(limit);
        const auto proof = wire::read_frame(stream);
        (void)stream.set_read_limit(std::nullopt);
        proved = proof.ok() && wire::proof_accepted(*proof, password->key, challenge.nonce);
    }
    if (proved) return true;
    std::this_thread::sleep_for(session.timing().wrong_password_delay);
    write_refusal(stream, SessionErrorKind::WrongPassword);
    return false;
}

frame::Welcome welcome_for(const SessionState& state, std::uint32_t peer) {
    frame::Welcome welcome{peer, state.description, {}, {}};
    for (const auto& [id, player] : state.players) welcome.players.push_back({id, player});
    for (const auto& [id, group] : state.groups) welcome.groups.push_back({id, group});
    return welcome;
}

// Gives the machine its peer id and the welcome and enters its link; 0 when the session takes no
// new machines (the refusal written once the state is unlocked) or the link's writer cannot start.
std::uint32_t enter_machine(DpSession& session, LinkStream& stream) {
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        // A session closed while the machine said its hello has no links left to give it.
        if (session.stop_signal()->is_stopped()) return 0;
        if ((state.description.flags & session_no_new_machines) == 0) {
            const std::uint32_t peer = state.next_peer++;
            Bytes greeting = wire::encode_frame(welcome_for(state, peer));
            auto handle = stream.second_handle();
            if (!handle.ok()) return 0;
            auto link = start_writer(std::move(handle).value());
            if (!link) return 0;
            // Under the state lock from the snapshot on: every change sent after it reaches this
            // machine.
            std::lock_guard peers(session.peer_lock);
            send_frame(*link, std::move(greeting));
            session.peers()[peer] = std::move(link);
            return peer;
        }
    }
    write_refusal(stream, SessionErrorKind::NoNewPlayers);
    return 0;
}

// The machine's frames until its link ends or a frame this side reads does not decode.
void serve_frames(DpSession& session, LinkStream& stream, std::uint32_t peer) {
    Bytes payload;
    while (wire::read_frame_into(stream, payload).ok() && !payload.empty()) {
        const auto type = static_cast<wire::FrameType>(payload[0]);
        if (type != wire::FrameType::Request && type != wire::FrameType::DataToHost && type != wire::FrameType::Pong)
            continue;
        auto decoded = wire::decode_frame(payload);
        if (!decoded) return;
        if (auto* asked = std::get_if<frame::Request>(&*decoded)) {
            const auto [code, value] = error_code(handle_request(session, asked->body, peer));
            send_to_peer(session, peer, wire::encode_frame(frame::Reply{asked->number, code, value}));
        } else if (auto* data = std::get_if<frame::DataToHost>(&*decoded)) {
            bool owned = false;
            {
                std::lock_guard hold(session.state_lock);
                const auto sender = session.state().players.find(data->sender);
                owned = sender != session.state().players.end() && sender->second.owner == peer;
            }
            // Data from a player this machine does not own is never passed on.
            if (owned) route_data(session, data->sender, data->target, std::move(data->message));
        } else if (auto* pong = std::get_if<frame::Pong>(&*decoded)) {
            take_pong(session, peer, pong->value);
        }
    }
}

// The machine's link leaves the table, its timings are forgotten and its players destroyed in
// ascending id order, each sent to the other machines. Its groups stay.
void depart_machine(DpSession& session, std::uint32_t peer) {
    std::shared_ptr<PeerLink> link;
    {
        std::lock_guard hold(session.peer_lock);
        if (const auto found = session.peers().find(peer); found != session.peers().end()) {
            link = std::move(found->second);
            session.peers().erase(found);
        }
    }
    link.reset();  // its writer ends
    std::vector<std::uint32_t> owned;
    {
        std::lock_guard hold(session.state_lock);
        SessionState& state = session.state();
        state.latency.erase(peer);
        state.outstanding_pings.erase(peer);
    }
    {
        std::lock_guard hold(session.state_lock);
        for (const auto& [id, player] : session.state().players) {
            if (player.owner == peer) owned.push_back(id);
        }
    }
    for (const std::uint32_t id : owned) apply_event(session, event::PlayerDestroyed{id});
}

}  // namespace

void start_machine(const std::shared_ptr<DpSession>& session, std::unique_ptr<LinkStream> stream) {
    if (session->active_connections.fetch_add(1) >= most_machines) {
        session->active_connections.fetch_sub(1);
        // One small frame on a fresh connection: the shortest wait the stream keeps.
        (void)stream->set_write_limit(milliseconds(0));
        write_refusal(*stream, SessionErrorKind::NoNewPlayers);
        (void)stream->shut_down();
        return;
    }
    auto box = std::make_shared<std::unique_ptr<LinkStream>>(std::move(stream));
    const bool started = start_link_thread("serving", [session, box] {
        ServedMachine counted{*session};
        serve_machine(session, std::move(*box));
    });
    if (!started) {
        session->active_connections.fetch_sub(1);
        (void)(*box)->shut_down();
    }
}

void serve_machine(const std::shared_ptr<DpSession>& session, std::unique_ptr<LinkStream> stream) {
    if (!admitted_machine(*session, *stream)) return;
    const std::uint32_t peer = enter_machine(*session, *stream);
    if (peer == 0) return;
    serve_frames(*session, *stream, peer);
    depart_machine(*session, peer);
}

}  // namespace zelk::net::dp_session::peer
