/*
 * Ties a lobby's membership to an object's life and wraps a few Steam calls. The guard keeps a
 * plain pointer to the binding, which must therefore outlive it.
 */
#include "net/steam/lobby_guard.hpp"

#include <string>

#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::net::steam {

LobbyGuard::LobbyGuard(::zelk::steam::SteamApi* api, ::zelk::steam::flat::SteamId lobby) : api_(api), lobby_(lobby) {}

LobbyGuard::~LobbyGuard() { end(); }

void LobbyGuard::end() {
    // The exchange gives the old value, so only the first call leaves the lobby, and the
    // destructor after an explicit end does nothing. The flag is set even without a binding, so
    // holders of the shared flag still see the stop.
    if (stop_->exchange(1) != 0 || api_ == nullptr) return;
    ::zelk::steam::Lobby lobby{lobby_, false};
    ::zelk::steam::leave_lobby(*api_, lobby);
}

void show_presence(const ::zelk::steam::SteamApi& api, ::zelk::steam::flat::SteamId lobby, bool hosting) {
    ::zelk::steam::set_rich_presence(api, "connect", "+connect_lobby " + std::to_string(lobby));
    ::zelk::steam::set_rich_presence(api, "status", hosting ? "Hosting a network race" : "In a network race");
}

void set_lobby_value(const ::zelk::steam::SteamApi& api, ::zelk::steam::flat::SteamId lobby, std::string_view key,
                     std::string_view value) {
    // The call takes C strings, which would end at an inner zero byte; dropping those keeps the
    // text behind them.
    const std::string key_text = sdl::drop_nul_bytes(key);
    const std::string value_text = sdl::drop_nul_bytes(value);
    (void)api.flat.SteamAPI_ISteamMatchmaking_SetLobbyData(api.matchmaking, lobby, key_text.c_str(),
                                                           value_text.c_str());
}

void close_connection(const ::zelk::steam::SteamApi* api, ::zelk::steam::flat::Connection connection) {
    if (api != nullptr) ::zelk::steam::close(*api, connection);
}

}  // namespace zelk::net::steam
