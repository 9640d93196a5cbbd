// Sessions over Steam: the host makes a public lobby whose data carries the session's values and
// takes joiners on a peer-to-peer listen socket; a joiner enters the lobby, connects to its owner
// and joins over the connection as over a TCP stream. While either lives the rich presence says so.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "net/dp_session/error.hpp"
#include "net/dp_session/session.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net::steam {

// A lobby's session instance id: the lobby id in 8 little-endian bytes, then this tag.
inline constexpr std::array<char, 8> lobby_magic{'S', 'T', 'E', 'A', 'M', 'L', 'B', 'Y'};
// The lobby value "zelk" of every session of this game.
inline constexpr std::string_view network_version = "ZELKNET6";

// How long the open paths wait: for a lobby's answer, for the connection to the lobby's owner
// (from when it was asked for), between two looks at the connection's state, and the host's
// accept thread between two looks for connections.
struct SteamWaits {
    std::chrono::milliseconds answer{15000};
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds connect_poll{20};
    std::chrono::milliseconds accept_poll{20};
};

// The member limit of a lobby for the session's most-players word: 16 for none, at most 250.
std::int32_t lobby_member_limit(std::uint32_t most_players);

// Hosts the session in a new lobby (api null: Steam is not running). A failure is logged as "net:
// the Steam session could not be hosted: <why>" and gives "the session could not be hosted".
Result<std::shared_ptr<dp_session::DpSession>, dp_session::SessionError> host_over_steam(
    ::zelk::steam::SteamApi* api, dp_session::SessionDesc description,
    const std::optional<dp_session::PasswordRecord>& key, const SteamWaits& waits = {});

// Joins the session of the lobby the description's instance id names.
Result<std::shared_ptr<dp_session::DpSession>, dp_session::SessionError> join_over_steam(
    ::zelk::steam::SteamApi* api, const dp_session::SessionDesc& description, std::span<const std::uint8_t> password,
    const SteamWaits& waits = {});

}  // namespace zelk::net::steam
