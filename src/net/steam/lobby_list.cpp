/*
 * Rebuilds the stored lobby list from an answer and the friends' lobbies, replacing the old list
 * as a whole inside one change call.
 */
#include "net/steam/lobby_list.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zelk::net::steam {

void take_lobby_list(zelk::steam::SteamApi* api, std::span<const zelk::steam::flat::SteamId> friends_lobbies,
                     std::span<const std::uint8_t> answer) {
    if (api == nullptr) return;
    api->lobby_list.change([&](zelk::steam::LobbyList& list) {
        // An answer under 4 bytes leaves the count at 0, so only friends' lobbies are listed.
        std::uint32_t count = 0;
        if (answer.size() >= 4) std::memcpy(&count, answer.data(), 4);  // little-endian, as the host
        std::vector<zelk::steam::flat::SteamId> lobbies;
        for (std::uint32_t index = 0; index < count; ++index) {
            lobbies.push_back(api->flat.SteamAPI_ISteamMatchmaking_GetLobbyByIndex(api->matchmaking,
                                                                                   static_cast<std::int32_t>(index)));
        }
        for (const zelk::steam::flat::SteamId lobby : friends_lobbies) {
            // Answered lobbies 5 and 9 with friends' 9 and 7 give 5, 9, 7: no friend's lobby is
            // added twice.
            if (std::find(lobbies.begin(), lobbies.end(), lobby) == lobbies.end()) lobbies.push_back(lobby);
        }
        list.lobbies = std::move(lobbies);
        list.answered = std::chrono::steady_clock::now();
        // The request stops being pending even when the answer was empty.
        list.pending = false;
    });
}

}  // namespace zelk::net::steam
