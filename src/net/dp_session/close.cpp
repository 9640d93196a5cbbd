#include "net/dp_session/close.hpp"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>
#include <vector>

#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frames.hpp"

namespace zelk::net::dp_session {

namespace {

constexpr int wake_connect_milliseconds = 200;

// Connects to the host's own listening address and closes the connection at once, so that its
// accepting thread wakes and sees the stop flag; every failure is ignored.
void wake_the_listener(const WakeAddress& address) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(address.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno == EINPROGRESS) {
        pollfd waiting{socket, POLLOUT, 0};
        (void)::poll(&waiting, 1, wake_connect_milliseconds);
    }
    ::close(socket);
}

}  // namespace

void close(DpSession& session) {
    session.stop_signal()->stop();
    if (const auto wake = session.take_wake_address()) wake_the_listener(*wake);

    std::vector<std::shared_ptr<PeerLink>> links;
    {
        std::lock_guard hold(session.peer_lock);
        for (auto& [peer, link] : session.peers()) links.push_back(std::move(link));
        session.peers().clear();
    }
    const auto deadline = std::chrono::steady_clock::now() + session.timing().close_deadline;
    for (const auto& link : links) send_control(*link, static_cast<std::uint8_t>(wire::FrameType::Goodbye));
    for (const auto& link : links) {
        if (link->finished.receive_until(deadline).how != sync::Waited::Disconnected) (void)link->stream->shut_down();
    }
    // Run outside the guard's lock: ending a lobby may wait on the binding's own threads.
    if (auto end = session.take_end_action()) end();
}

}  // namespace zelk::net::dp_session
