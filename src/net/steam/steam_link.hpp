// A Steam link: the session layer's byte stream over one Steam networking connection. Every write
// is one reliable Steam message; the binding's callback thread moves what arrives into the link's
// queue, so a reader only waits for it. The host's accept thread makes one for every joiner whose
// connection reached its listen socket.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "net/dp_session/link_stream.hpp"
#include "net/steam/lobby_guard.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net::dp_session {
class DpSession;
}

namespace zelk::net::steam {

// What every handle of one link shares. When the last handle goes, a connection still open on
// this side is closed and the guard (a joiner's lobby) is ended.
struct SteamLinkRecord {
    ::zelk::steam::SteamApi* api = nullptr;
    std::shared_ptr<::zelk::steam::PeerConnection> connection;
    std::shared_ptr<LobbyGuard> guard;
    ::zelk::steam::flat::SteamId lobby = 0;

    SteamLinkRecord() = default;
    SteamLinkRecord(const SteamLinkRecord&) = delete;
    SteamLinkRecord& operator=(const SteamLinkRecord&) = delete;
    ~SteamLinkRecord();
};

struct SteamReadLimit {
    std::mutex lock;
    dp_session::TimeLimit limit;
};

class SteamLink final : public dp_session::LinkStream {
  public:
    SteamLink(std::shared_ptr<SteamLinkRecord> record, std::shared_ptr<SteamReadLimit> read_limit)
        : record_(std::move(record)), read_limit_(std::move(read_limit)) {}

    Result<std::size_t> read_some(std::span<std::uint8_t> out) override;
    Status write_all(std::span<const std::uint8_t> bytes) override;
    Result<std::unique_ptr<dp_session::LinkStream>> second_handle() override;
    Status shut_down() override;
    Status set_read_limit(dp_session::TimeLimit limit) override;
    // Steam's sends do not wait: a write limit has no effect.
    Status set_write_limit(dp_session::TimeLimit limit) override;

  private:
    std::shared_ptr<SteamLinkRecord> record_;
    std::shared_ptr<SteamReadLimit> read_limit_;
};

// A link on the connection, open, with nothing received and no read limit, polled by the
// binding's receive work when there is a binding.
std::unique_ptr<SteamLink> new_link(::zelk::steam::SteamApi* api, ::zelk::steam::flat::Connection connection,
                                    std::shared_ptr<LobbyGuard> guard, ::zelk::steam::flat::SteamId lobby);

// The host's accept thread: every requested connection of the listen socket is accepted and
// every connected one handed to the session as a machine, until the stop flag is set, the
// session is gone or there is no binding; then the listen socket is closed. It looks for events
// every `poll`.
void accept_links(::zelk::steam::SteamApi* api, std::shared_ptr<::zelk::steam::ConnectionEvents> events,
                  ::zelk::steam::flat::ListenSocket socket, StopFlag stop, std::weak_ptr<dp_session::DpSession> session,
                  std::chrono::milliseconds poll = std::chrono::milliseconds(20));

}  // namespace zelk::net::steam
