// What a Steam session keeps of its lobby while it lives: the guard whose end leaves the lobby and
// clears the rich presence (and stops the host's accept thread through its stop flag), the rich
// presence that tells friends the player hosts or plays, and the small calls beside them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net::steam {

using StopFlag = std::shared_ptr<std::atomic<std::uint8_t>>;

// A lobby made or entered. Ending it (at the latest when it goes) sets the stop flag, leaves the
// lobby and clears the rich presence, once.
class LobbyGuard {
  public:
    LobbyGuard(::zelk::steam::SteamApi* api, ::zelk::steam::flat::SteamId lobby);
    LobbyGuard(const LobbyGuard&) = delete;
    LobbyGuard& operator=(const LobbyGuard&) = delete;
    ~LobbyGuard();

    void end();
    ::zelk::steam::flat::SteamId lobby() const { return lobby_; }
    const StopFlag& stop_flag() const { return stop_; }

  private:
    ::zelk::steam::SteamApi* api_;
    ::zelk::steam::flat::SteamId lobby_;
    StopFlag stop_ = std::make_shared<std::atomic<std::uint8_t>>(0);
};

// "connect" is "+connect_lobby <id>", then "status" "Hosting a network race" or "In a network race".
void show_presence(const ::zelk::steam::SteamApi& api, ::zelk::steam::flat::SteamId lobby, bool hosting);

void set_lobby_value(const ::zelk::steam::SteamApi& api, ::zelk::steam::flat::SteamId lobby, std::string_view key,
                     std::string_view value);

// Closes the connection with reason 1000 and "closed", lingering; nothing without the binding.
void close_connection(const ::zelk::steam::SteamApi* api, ::zelk::steam::flat::Connection connection);

}  // namespace zelk::net::steam
