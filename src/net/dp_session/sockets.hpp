// The sockets that finding and opening a session use: an owned descriptor, a socket address of
// either family that compares whole, the text-to-addresses rule of a typed host, a datagram
// socket bound to a text and a port, and a stream connect with a time limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>

#include "zelk/base/error.hpp"

namespace zelk::net {

// A descriptor closed when it goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : descriptor_(descriptor) {}
    UniqueFd(UniqueFd&& other) noexcept : descriptor_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release();

  private:
    int descriptor_ = -1;
};

// An IPv4 or IPv6 socket address. Two are the same when family, address and port agree, and for
// IPv6 also the flow information and the scope.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    static SocketAddress ipv4(std::uint32_t host_order_address, std::uint16_t port);
    // From what a receive or an accept gave; none for a family other than IPv4 or IPv6.
    static std::optional<SocketAddress> from(const sockaddr_storage& storage, socklen_t length);

    int family() const { return storage.ss_family; }
    std::uint16_t port() const;
    void set_port(std::uint16_t port);
    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage); }
    // IPv4 127.x.x.x, or IPv6 ::1 exactly.
    bool loopback() const;

    friend bool operator==(const SocketAddress& a, const SocketAddress& b);
};

// The address without the port: "10.200.0.1", "fe80::1".
std::string ip_text(const SocketAddress& address);
// With the port: "10.200.0.1:47624", "[fe80::1]:47624".
std::string address_text(const SocketAddress& address);

// The addresses a typed host gives: a text with a colon is host:port (an IPv6 host in
// brackets), any other text is the host with the default port. A literal address gives itself;
// a name goes through the system's resolver, in its order. Any failure gives none.
std::vector<SocketAddress> resolve_host(std::string_view text, std::uint16_t default_port);

// A socket call's failure: the error number (0 when the text resolved to no address) and its
// text as the system words it.
struct SocketFailure {
    int error_number = 0;
    std::string text;

    static SocketFailure of(int error_number);
    static SocketFailure unresolved() { return {0, "could not resolve to any addresses"}; }
};

// A datagram socket (close-on-exec) bound to the first address the text and port resolve to
// that binds; no option is set. When none binds, the last attempt's failure.
Result<UniqueFd, SocketFailure> bind_udp(std::string_view host, std::uint16_t port);

// A stream socket connected to the address within the limit (a non-blocking connect, then a
// wait); the socket is blocking again when it is given.
Result<UniqueFd, SocketFailure> connect_within(const SocketAddress& to, std::chrono::milliseconds limit);

}  // namespace zelk::net
