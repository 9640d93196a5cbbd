/*
 * Turns Steam lobbies into session descriptions for a search pass. A pass works from the list
 * already stored, so lobbies it asks for usually show up in a later pass. It first settles in one
 * change of that list whether to ask, and the request's answer then goes to take_lobby_list, which
 * makes the next request possible. Every candidate is read value by value from Steam and dropped
 * when its version value differs. Number values are read leniently: text that does not parse
 * becomes 0 and the session is kept.
 */
#include "net/steam/lobby_sessions.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/dp_session/discovery_targets.hpp"
#include "net/steam/lobby_list.hpp"
#include "net/steam/steam_sessions.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::net::steam {
namespace {

using ::zelk::steam::SteamApi;
using ::zelk::steam::flat::SteamId;

constexpr std::int32_t immediate_friends = 4;
constexpr std::int32_t worldwide = 3;
constexpr std::int32_t lobby_results_most = 50;
constexpr std::int32_t equal_to = 0;
// The game id is read from bytes 0 to 7 and the lobby id from bytes 16 to 23, so the last read
// ends exactly at this size.
constexpr std::size_t friend_game_info_size = 24;

// A lobby value; no answer and an empty text are both absent.
std::optional<std::string> lobby_value_of(const SteamApi& api, SteamId lobby, const char* key) {
    const char* value = api.flat.SteamAPI_ISteamMatchmaking_GetLobbyData(api.matchmaking, lobby, key);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return sdl::lossy_utf8(value);
}

// A missing value and one that is not a decimal both give 0, so a caller cannot tell them from a
// lobby that really says 0.
std::uint32_t lobby_word(const SteamApi& api, SteamId lobby, const char* key) {
    const std::optional<std::string> value = lobby_value_of(api, lobby, key);
    return value ? lobby_decimal(*value).value_or(0) : 0;
}

// Two friends in one lobby give it twice here; take_lobby_list drops the repeat.
std::vector<SteamId> friends_lobbies(const SteamApi& api) {
    std::vector<SteamId> lobbies;
    const std::int32_t count = api.flat.SteamAPI_ISteamFriends_GetFriendCount(api.friends, immediate_friends);
    for (std::int32_t index = 0; index < count; ++index) {
        const SteamId user = api.flat.SteamAPI_ISteamFriends_GetFriendByIndex(api.friends, index, immediate_friends);
        // Steam fills this as a record through the cast pointer, hence the alignment; the fields
        // are then copied out as bytes.
        alignas(8) std::array<std::uint8_t, friend_game_info_size> info{};
        if (!api.flat.SteamAPI_ISteamFriends_GetFriendGamePlayed(
                api.friends, user, reinterpret_cast<::zelk::steam::flat::FriendGameInfo*>(info.data())))
            continue;
        std::uint64_t game = 0;
        SteamId lobby = 0;
        std::memcpy(&game, info.data(), 8);
        std::memcpy(&lobby, info.data() + 16, 8);
        // The app id is the low 24 bits of the game id, so a game word of 0x010001E0 still matches
        // 480 (0x1E0). A lobby of 0 means the friend is in none.
        if (lobby != 0 && (game & 0xFFFFFF) == steam_app_id) lobbies.push_back(lobby);
    }
    return lobbies;
}

void ask_for_lobby_list(SteamApi& api) {
    // Gathered now and moved into the callback, because the answer arrives after this function has
    // returned.
    std::vector<SteamId> friends = friends_lobbies(api);
    // Steam applies the filters to the next list request, so they must all be added before it.
    api.flat.SteamAPI_ISteamMatchmaking_AddRequestLobbyListStringFilter(api.matchmaking, "zelk",
                                                                        std::string(network_version).c_str(), equal_to);
    api.flat.SteamAPI_ISteamMatchmaking_AddRequestLobbyListDistanceFilter(api.matchmaking, worldwide);
    api.flat.SteamAPI_ISteamMatchmaking_AddRequestLobbyListResultCountFilter(api.matchmaking, lobby_results_most);
    SteamApi* held = &api;
    (void)api.pending_calls.start(
        [&] { return api.flat.SteamAPI_ISteamMatchmaking_RequestLobbyList(api.matchmaking); },
        [held, friends = std::move(friends)](std::span<const std::uint8_t> answer, bool failed) {
            // A failed call is passed on as an empty answer: the friends' lobbies still get in and
            // the pending flag is cleared, without which no later pass would ask again.
            take_lobby_list(held, friends, failed ? std::span<const std::uint8_t>() : answer);
        });
}

}  // namespace

// "+12" gives 12, while "", "+", "-1" and "1 2" give nothing.
std::optional<std::uint32_t> lobby_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, so the value is at most 4294967295 before the next one and
        // 42949672959 after it, far from wrapping 64 bits.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// "7, x,9" gives 7, 0, 9, 0: the unreadable piece keeps its place and the missing fourth stays 0.
std::array<std::uint32_t, 4> lobby_user_words(std::string_view text) {
    std::array<std::uint32_t, 4> words{};
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::size_t comma = text.find(',');
        words[k] = lobby_decimal(discovery::trim_white_space(text.substr(0, comma))).value_or(0);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return words;
}

bool lobby_list_due(const ::zelk::steam::LobbyList& list, std::chrono::steady_clock::time_point now) {
    if (list.pending) return false;
    if (!list.answered) return true;
    // Exactly 3000 ms after the last answer is not due yet; 3001 ms is.
    return now > *list.answered && now - *list.answered > lobby_list_age;
}

std::optional<dp_session::SessionDesc> session_of_lobby(const SteamApi& api, SteamId lobby,
                                                        const dp_session::Id16& application) {
    const std::int32_t members = api.flat.SteamAPI_ISteamMatchmaking_GetNumLobbyMembers(api.matchmaking, lobby);
    // A lobby without the value gives an empty optional, which equals no version, so it is dropped
    // as well.
    if (lobby_value_of(api, lobby, "zelk") != std::optional<std::string>(std::string(network_version))) return std::nullopt;
    dp_session::SessionDesc session;
    session.name = lobby_value_of(api, lobby, "name").value_or("");
    // The id is the lobby's 8 bytes followed by the magic; join_over_steam checks the magic and
    // takes the lobby back out.
    std::memcpy(session.instance_id.data(), &lobby, 8);  // little-endian, as the host
    std::memcpy(session.instance_id.data() + 8, lobby_magic.data(), lobby_magic.size());
    session.application_id = application;
    session.user_words = lobby_user_words(lobby_value_of(api, lobby, "user").value_or(""));
    session.flags = lobby_word(api, lobby, "flags");
    // "1" sets the password bit even when the flags value was unreadable; other values leave the
    // flags as they were read.
    if (lobby_value_of(api, lobby, "locked") == std::optional<std::string>("1")) session.flags |= 0x400;
    session.max_players = lobby_word(api, lobby, "most");
    // A negative count would become a huge unsigned number, so it is raised to 0.
    session.current_players = static_cast<std::uint32_t>(std::max(members, 0));
    return session;
}

std::vector<dp_session::SessionDesc> lobby_sessions(SteamApi* api, const dp_session::Id16& application,
                                                    std::chrono::steady_clock::time_point now) {
    if (api == nullptr) return {};
    bool asking = false;
    // Deciding and marking in the same change keeps two passes from both asking.
    api->lobby_list.change([&](::zelk::steam::LobbyList& list) {
        asking = lobby_list_due(list, now);
        if (asking) list.pending = true;
    });
    if (asking) ask_for_lobby_list(*api);
    // A copy, so an answer that replaces the stored list does not disturb the loop below.
    std::vector<SteamId> lobbies = api->lobby_list.copy().lobbies;
    // The invited lobby goes last, and only when the list lacks it, so it is not shown twice.
    if (const std::optional<SteamId> invited = api->pending_lobby.get();
        invited && std::find(lobbies.begin(), lobbies.end(), *invited) == lobbies.end())
        lobbies.push_back(*invited);
    std::vector<dp_session::SessionDesc> sessions;
    for (const SteamId lobby : lobbies) {
        if (std::optional<dp_session::SessionDesc> session = session_of_lobby(*api, lobby, application))
            sessions.push_back(std::move(*session));
    }
    return sessions;
}

}  // namespace zelk::net::steam
