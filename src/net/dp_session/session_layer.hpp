// The session layer that the net store keeps: the connection chosen for it and the slot of the
// open session, both under one lock. Opening a session fills the slot; closing empties it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <variant>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net::dp_session {
class DpSession;
}

namespace zelk::net {

namespace connection {
struct Steam {
    friend bool operator==(const Steam&, const Steam&) = default;
};
struct TcpIp {
    Bytes host;
    std::uint16_t port = 0;
    friend bool operator==(const TcpIp&, const TcpIp&) = default;
};
}  // namespace connection
// Nothing set up yet, Steam, or TCP/IP with the host text and the port.
using ChosenConnection = std::variant<std::monostate, connection::Steam, connection::TcpIp>;

class SessionLayer {
  public:
    ChosenConnection connection();
    void set_connection(ChosenConnection chosen);
    std::shared_ptr<dp_session::DpSession> session();
    // Fills the slot, giving back the session that was there.
    std::shared_ptr<dp_session::DpSession> put_session(std::shared_ptr<dp_session::DpSession> session);
    std::shared_ptr<dp_session::DpSession> take_session();

  private:
    std::mutex lock_;
    ChosenConnection connection_;
    std::shared_ptr<dp_session::DpSession> slot_;
};

}  // namespace zelk::net

namespace zelk::net::dp_session {

// Takes the session out of the layer's slot and closes it when one was there.
void close_slot(SessionLayer& layer);

}  // namespace zelk::net::dp_session
