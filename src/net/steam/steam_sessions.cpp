/*
 * Hosts and joins sessions through Steam lobbies and peer-to-peer connections. The host starts its
 * session, makes a lobby, writes the description into it as text values and then listens; the
 * joiner takes the lobby id out of the instance id, enters the lobby and connects to its owner.
 * Steam answers lobby calls later through a callback, so both sides wait on a shared channel with
 * a time limit. A LobbyGuard then looks after the lobby, held by the session's end action on the
 * host and by the link on the joiner.
 */
#include "net/steam/steam_sessions.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "net/dp_session/close.hpp"
#include "net/dp_session/join.hpp"
#include "net/dp_session/link_thread.hpp"
#include "net/steam/call_answers.hpp"
#include "net/steam/lobby_guard.hpp"
#include "net/steam/open_session.hpp"
#include "net/steam/steam_link.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::net::steam {

using dp_session::DpSession;
using dp_session::SessionError;
using dp_session::SessionErrorKind;
using ::zelk::steam::flat::SteamId;

namespace {

using OpenedSession = Result<std::shared_ptr<DpSession>, SessionError>;

constexpr std::int32_t public_lobby = 2;

// Keeps a failed call apart from an answer without bytes, which an empty span alone could not
// show.
std::optional<std::span<const std::uint8_t>> given_answer(std::span<const std::uint8_t> answer, bool failed) {
    if (failed) return std::nullopt;
    return answer;
}

// The lobby values, in the order a joiner's search may read them.
void set_lobby_values(const ::zelk::steam::SteamApi& api, SteamId lobby, const dp_session::SessionDesc& description,
                      bool locked) {
    const auto& user = description.user_words;
    set_lobby_value(api, lobby, "name", sdl::lossy_utf8(description.name));
    set_lobby_value(api, lobby, "flags", std::to_string(description.flags));
    set_lobby_value(api, lobby, "most", std::to_string(description.max_players));
    // Four decimals with commas between, such as "7,0,9,0", the form lobby_user_words cuts apart
    // again.
    set_lobby_value(api, lobby, "user", fmt::format("{},{},{},{}", user[0], user[1], user[2], user[3]));
    // A search skips a lobby until this value matches its own version, so it follows the values
    // that describe the session.
    set_lobby_value(api, lobby, "zelk", network_version);
    set_lobby_value(api, lobby, "locked", locked ? "1" : "0");
}

// The lobby's answer, or the text of why there is none.
LobbyMade make_lobby(::zelk::steam::SteamApi& api, std::uint32_t most_players, const SteamWaits& waits) {
    // Shared with the callback, which may still run after the wait below has given up; a plain
    // local would be gone by then.
    auto answer = std::make_shared<AnswerChannel<LobbyMade>>();
    const std::int32_t limit = lobby_member_limit(most_players);
    (void)api.pending_calls.start(
        [&] { return api.flat.SteamAPI_ISteamMatchmaking_CreateLobby(api.matchmaking, public_lobby, limit); },
        [answer](std::span<const std::uint8_t> bytes, bool failed) {
            answer->send(lobby_made(given_answer(bytes, failed)));
        });
    auto made = answer->wait_until(std::chrono::steady_clock::now() + waits.answer);
    if (!made) return std::string("Steam did not answer");
    return std::move(*made);
}

// The session already runs with its keep-alive thread when hosting fails, so it has to be closed
// here and not just dropped.
OpenedSession could_not_host(DpSession& session, std::string_view why) {
    program_log::write_line(fmt::format("net: the Steam session could not be hosted: {}", why));
    dp_session::close(session);
    return SessionError{SessionErrorKind::NotHosted};
}

// The connection's state until it is connected; the failure when it is not.
std::optional<SessionError> await_connection(const ::zelk::steam::SteamApi& api,
                                             ::zelk::steam::flat::Connection connection, const SteamWaits& waits) {
    const auto deadline = std::chrono::steady_clock::now() + waits.connect;
    for (;;) {
        // Only the state is needed, so the record is kept as aligned bytes and the state copied
        // from its offset.
        alignas(8) std::uint8_t info[::zelk::steam::flat::connection_info_size] = {};
        if (!api.flat.SteamAPI_ISteamNetworkingSockets_GetConnectionInfo(
                api.sockets, connection, reinterpret_cast<::zelk::steam::flat::ConnectionInfo*>(info))) {
            return SessionError{SessionErrorKind::NoConnectionToHost};
        }
        std::int32_t state = 0;
        std::memcpy(&state, info + ::zelk::steam::flat::connection_info_state_at, sizeof state);
        if (state == ::zelk::steam::flat::state_connected) return std::nullopt;
        // These two states mean the connection is still on its way. Any other one cannot lead to a
        // connection, so the wait ends at once and not at the deadline.
        if (state != ::zelk::steam::flat::state_connecting && state != ::zelk::steam::flat::state_finding_route) {
            return SessionError{SessionErrorKind::NoConnectionToHost};
        }
        // Tested after the state, so a connection that came up during the last sleep still counts
        // even when the deadline has passed.
        if (std::chrono::steady_clock::now() > deadline) return SessionError{SessionErrorKind::HostTooSlow};
        std::this_thread::sleep_for(waits.connect_poll);
    }
}

}  // namespace

// 0 gives 16, 8 stays 8 and 1000 is cut to 250, the most members Steam lets a lobby have.
std::int32_t lobby_member_limit(std::uint32_t most_players) {
    if (most_players == 0) return 16;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(most_players, 250));
}

OpenedSession host_over_steam(::zelk::steam::SteamApi* api, dp_session::SessionDesc description,
                              const std::optional<dp_session::PasswordRecord>& key, const SteamWaits& waits) {
    // Started before the binding is checked, so every failure up to the listening socket goes
    // through could_not_host, which closes it again.
    auto session = start_host(std::move(description), 0, key, host_ping_interval, host_wrong_password_delay);
    if (api == nullptr) return could_not_host(*session, "Steam is not running");
    dp_session::SessionDesc hosted;
    {
        // Read back from the session because start_host has settled the password flag there, and
        // the parameter has been moved away. The lock is needed as the keep-alive thread already
        // runs.
        std::lock_guard hold(session->state_lock);
        hosted = session->state().description;
    }

    LobbyMade made = make_lobby(*api, hosted.max_players, waits);
    if (const auto* why = std::get_if<std::string>(&made)) return could_not_host(*session, *why);
    const SteamId lobby = std::get<SteamId>(made);
    set_lobby_values(*api, lobby, hosted, key.has_value());

    // Gives the socket together with its event queue, the two things accept_links works with.
    auto listening = api->listeners.open([&] {
        return api->flat.SteamAPI_ISteamNetworkingSockets_CreateListenSocketP2P(api->sockets, 0, 0, nullptr);
    });
    if (!listening) {
        auto failed = could_not_host(*session, "the listening socket was not made");
        // There is no guard yet at this point, so the lobby has to be left by hand.
        api->flat.SteamAPI_ISteamMatchmaking_LeaveLobby(api->matchmaking, lobby);
        return failed;
    }

    auto guard = std::make_shared<LobbyGuard>(api, lobby);
    // The accept thread gets a weak pointer and the guard's stop flag, so it keeps neither the
    // session nor the guard alive.
    std::weak_ptr<DpSession> weak = session;
    if (!dp_session::start_link_thread("steam accept", [api, listening = *listening, stop = guard->stop_flag(), weak,
                                                        poll = waits.accept_poll] {
            accept_links(api, listening.events, listening.socket, stop, weak, poll);
        })) {
        panic("failed to spawn thread");
    }
    show_presence(*api, lobby, true);
    program_log::write_line(fmt::format("net: steam: lobby {} made", lobby));
    // From here the end action holds the guard, so the lobby lasts until the session ends.
    session->set_end_action([guard] { guard->end(); });
    return session;
}

OpenedSession join_over_steam(::zelk::steam::SteamApi* api, const dp_session::SessionDesc& description,
                              std::span<const std::uint8_t> password, const SteamWaits& waits) {
    const auto& instance = description.instance_id;
    // An instance id without the magic did not come from a lobby, so its first 8 bytes must not be
    // used as one.
    if (std::memcmp(instance.data() + 8, lobby_magic.data(), lobby_magic.size()) != 0 || api == nullptr) {
        return SessionError{SessionErrorKind::NoConnectionToHost};
    }
    SteamId lobby = 0;
    std::memcpy(&lobby, instance.data(), sizeof lobby);  // little-endian, as the host

    auto answer = std::make_shared<AnswerChannel<bool>>();
    (void)api->pending_calls.start(
        [&] { return api->flat.SteamAPI_ISteamMatchmaking_JoinLobby(api->matchmaking, lobby); },
        [answer](std::span<const std::uint8_t> bytes, bool failed) {
            answer->send(lobby_entered(given_answer(bytes, failed)));
        });
    const auto entered = answer->wait_until(std::chrono::steady_clock::now() + waits.answer);
    // No answer in time and a refused entry are told apart: the first counts as a slow host, the
    // second as no connection.
    if (!entered) return SessionError{SessionErrorKind::HostTooSlow};
    if (!*entered) return SessionError{SessionErrorKind::NoConnectionToHost};

    // Made only after the lobby was entered; every return below then ends it, unless the link has
    // taken it over.
    auto guard = std::make_shared<LobbyGuard>(api, lobby);
    const SteamId owner = api->flat.SteamAPI_ISteamMatchmaking_GetLobbyOwner(api->matchmaking, lobby);
    ::zelk::steam::flat::PeerIdentity identity{};
    api->flat.SteamAPI_SteamNetworkingIdentity_SetSteamID64(&identity, owner);
    // The virtual port is 0, the same one the host's listening socket was made with.
    const auto connection = api->flat.SteamAPI_ISteamNetworkingSockets_ConnectP2P(api->sockets, &identity, 0, 0, nullptr);
    if (connection == 0) return SessionError{SessionErrorKind::NoConnectionToHost};  // the guard ends as it goes
    if (auto failed = await_connection(*api, connection, waits)) {
        // No link owns the connection yet, so it is closed here.
        close_connection(api, connection);
        return *failed;
    }

    show_presence(*api, lobby, false);
    // A failed join drops the link, which closes the connection and ends the guard.
    return dp_session::join(new_link(api, connection, std::move(guard), lobby), 0, password);
}

}  // namespace zelk::net::steam
