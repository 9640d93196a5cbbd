// The lobby and friends parts of the binding that are more than a direct flat call.
#include <algorithm>
#include <limits>

#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::steam {
namespace {

// Decimal digits with an optional leading "+", at most a 64-bit value.
std::optional<flat::SteamId> parse_lobby_id(std::string_view text) {
    // One plus sign is dropped; a lone "+" leaves nothing and is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    flat::SteamId value = 0;
    constexpr flat::SteamId most = std::numeric_limits<flat::SteamId>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = static_cast<flat::SteamId>(c - '0');
        // Tests before multiplying, so value cannot wrap. The largest id is 18446744073709551615:
        // after 1844674407370955161 a last digit of 5 passes and 6 is refused.
        if (value > (most - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<flat::SteamId> launch_lobby(std::span<const std::string> arguments) {
    auto found = std::find(arguments.begin(), arguments.end(), "+connect_lobby");
    // Only the first "+connect_lobby" counts, and it needs an argument after it.
    if (found == arguments.end() || std::next(found) == arguments.end()) return std::nullopt;
    return parse_lobby_id(*std::next(found));
}

void set_rich_presence(const SteamApi& api, std::string_view key, std::optional<std::string_view> value) {
    // The copies end in a NUL as the C call needs, and a NUL inside the text would cut it short. A
    // missing value is passed as null, which removes the key.
    std::string key_text = sdl::drop_nul_bytes(key);
    std::optional<std::string> value_text;
    if (value) value_text = sdl::drop_nul_bytes(*value);
    api.flat.SteamAPI_ISteamFriends_SetRichPresence(api.friends, key_text.c_str(),
                                                    value_text ? value_text->c_str() : nullptr);
}

void leave_lobby(const SteamApi& api, Lobby& lobby) {
    lobby.left = true;
    api.flat.SteamAPI_ISteamMatchmaking_LeaveLobby(api.matchmaking, lobby.id);
    set_rich_presence(api, "status", std::nullopt);
    api.flat.SteamAPI_ISteamFriends_ClearRichPresence(api.friends);
}

}  // namespace zelk::steam
