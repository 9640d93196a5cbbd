// The sessions the Steam kind knows for a search pass: now and then a fresh lobby list asked for
// (the friends' lobbies with it), then the lobbies of the last list and the invited lobby read as
// sessions of this game from their lobby values.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "net/dp_session/wire_records.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net::steam {

// The Steam app id the program runs under; a friend's lobby counts when its game is this one.
inline constexpr std::uint32_t steam_app_id = 480;
// A new lobby list is asked for once this much has passed since the last one arrived.
inline constexpr std::chrono::milliseconds lobby_list_age{3000};

// An unsigned decimal: an optional plus sign, then digits only, at most 4294967295.
std::optional<std::uint32_t> lobby_decimal(std::string_view text);
// The "user" value: pieces cut at each comma, trimmed, read as decimals (0 when missing or
// unreadable); pieces past the fourth are ignored.
std::array<std::uint32_t, 4> lobby_user_words(std::string_view text);
// Whether a pass at `now` asks for a new list: none pending, and none arrived yet or more than
// three seconds since (an arrival after now counts as not passed).
bool lobby_list_due(const ::zelk::steam::LobbyList& list, std::chrono::steady_clock::time_point now);

// The session of one lobby, or none when its "zelk" value is not this game's.
std::optional<dp_session::SessionDesc> session_of_lobby(const ::zelk::steam::SteamApi& api,
                                                        ::zelk::steam::flat::SteamId lobby,
                                                        const dp_session::Id16& application);

// The pass's candidates in order (none without the binding); asks for a new list when due.
std::vector<dp_session::SessionDesc> lobby_sessions(::zelk::steam::SteamApi* api, const dp_session::Id16& application,
                                                    std::chrono::steady_clock::time_point now);

}  // namespace zelk::net::steam
