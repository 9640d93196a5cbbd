/*
 * Wraps descriptors and socket addresses, and builds the UDP and TCP openings on top of them.
 * Typed text passes through resolve_host, which tries a literal address before asking the system
 * resolver, and bind_udp walks through the addresses it returns. Descriptors are held in UniqueFd
 * from the moment they are opened, so each early return closes them. Failures come back as a
 * SocketFailure made from errno.
 */
#include "net/dp_session/sockets.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <fmt/format.h>

namespace zelk::net {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test a self-assignment would close the descriptor it is meant to keep.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Leaves -1 behind, which the destructor and the assignment take as nothing to close.
int UniqueFd::release() { return std::exchange(descriptor_, -1); }

// Takes the address and port in host order and stores them in network order: 0x7F000001 becomes
// 127.0.0.1.
SocketAddress SocketAddress::ipv4(std::uint32_t host_order_address, std::uint16_t port) {
    SocketAddress address;
    auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    v4.sin_addr.s_addr = htonl(host_order_address);
    address.length = sizeof(sockaddr_in);
    return address;
}

// Accepts IPv4 and IPv6 only, and only when the given length covers the family's whole structure.
// The stored length is that structure's size, even if the caller's was larger.
std::optional<SocketAddress> SocketAddress::from(const sockaddr_storage& storage, socklen_t length) {
    SocketAddress address;
    if (storage.ss_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
        std::memcpy(&address.storage, &storage, sizeof(sockaddr_in));
        address.length = sizeof(sockaddr_in);
        return address;
    }
    if (storage.ss_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
        std::memcpy(&address.storage, &storage, sizeof(sockaddr_in6));
        address.length = sizeof(sockaddr_in6);
        return address;
    }
    return std::nullopt;
}

namespace {

const sockaddr_in& as_v4(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr_in&>(address.storage);
}
const sockaddr_in6& as_v6(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr_in6&>(address.storage);
}

}  // namespace

std::uint16_t SocketAddress::port() const {
    if (family() == AF_INET) return ntohs(as_v4(*this).sin_port);
    if (family() == AF_INET6) return ntohs(as_v6(*this).sin6_port);
    return 0;
}

// For any other family the address stays unchanged, just as port() gives 0 for it.
void SocketAddress::set_port(std::uint16_t port) {
    if (family() == AF_INET) reinterpret_cast<sockaddr_in&>(storage).sin_port = htons(port);
    if (family() == AF_INET6) reinterpret_cast<sockaddr_in6&>(storage).sin6_port = htons(port);
}

bool SocketAddress::loopback() const {
    if (family() == AF_INET) return (ntohl(as_v4(*this).sin_addr.s_addr) >> 24) == 127;
    if (family() == AF_INET6) return IN6_IS_ADDR_LOOPBACK(&as_v6(*this).sin6_addr);
    return false;
}

// Compares the meaningful fields of the two known families, so padding such as sin_zero cannot
// make equal addresses differ. Ports and addresses stay in network order, which is enough for
// equality.
bool operator==(const SocketAddress& a, const SocketAddress& b) {
    if (a.family() != b.family()) return false;
    if (a.family() == AF_INET) {
        return as_v4(a).sin_port == as_v4(b).sin_port && as_v4(a).sin_addr.s_addr == as_v4(b).sin_addr.s_addr;
    }
    if (a.family() == AF_INET6) {
        const auto& x = as_v6(a);
        const auto& y = as_v6(b);
        return x.sin6_port == y.sin6_port && x.sin6_flowinfo == y.sin6_flowinfo && x.sin6_scope_id == y.sin6_scope_id &&
               std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
    }
    return a.length == b.length && std::memcmp(&a.storage, &b.storage, a.length) == 0;
}

std::string ip_text(const SocketAddress& address) {
    // Stays an empty string for a family other than IPv4 and IPv6.
    char text[INET6_ADDRSTRLEN] = {};
    if (address.family() == AF_INET) {
        ::inet_ntop(AF_INET, &as_v4(address).sin_addr, text, sizeof text);
    } else if (address.family() == AF_INET6) {
        ::inet_ntop(AF_INET6, &as_v6(address).sin6_addr, text, sizeof text);
    }
    return text;
}

std::string address_text(const SocketAddress& address) {
    // The brackets keep the address's own colons apart from the one before the port, as in
    // [::1]:2300; resolve_host reads the same form back.
    if (address.family() == AF_INET6) return fmt::format("[{}]:{}", ip_text(address), address.port());
    return fmt::format("{}:{}", ip_text(address), address.port());
}

namespace {

std::optional<std::uint16_t> port_of_text(std::string_view text) {
    // Five digits give at most 99999, so the sum cannot overflow 32 bits before the range test:
    // 65535 passes and 65536 is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A literal "a.b.c.d:port" or "[v6]:port".
std::optional<SocketAddress> literal_address(std::string_view host, std::uint16_t port) {
    SocketAddress address;
    const std::string text(host);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
        // inet_pton takes neither brackets nor a string view, so the inside is copied into a
        // terminated string: [::1] becomes ::1.
        const std::string inner(host.substr(1, host.size() - 2));
        if (::inet_pton(AF_INET6, inner.c_str(), &v6.sin6_addr) != 1) return std::nullopt;
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        address.length = sizeof v6;
        return address;
    }
    auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
    // A host name fails here too, and the empty result sends resolve_host on to the resolver.
    if (::inet_pton(AF_INET, text.c_str(), &v4.sin_addr) != 1) return std::nullopt;
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    address.length = sizeof v4;
    return address;
}

}  // namespace

std::vector<SocketAddress> resolve_host(std::string_view text, std::uint16_t default_port) {
    std::string_view host = text;
    std::uint16_t port = default_port;
    // The last colon separates the port, so [::1]:2300 splits into [::1] and 2300. Text without a
    // colon keeps the default port, and a colon without a valid port after it gives an empty list.
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        const auto given = port_of_text(text.substr(colon + 1));
        if (!given) return {};
        host = text.substr(0, colon);
        port = *given;
    }
    if (host.empty()) return {};
    if (const auto literal = literal_address(host, port)) return {*literal};
    // Bracketed text that did not parse as IPv6 is not a name to look up.
    if (host.front() == '[') return {};

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing the same address once per type. The
    // type is not stored in the result.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string host_text(host);
    const std::string port_text = std::to_string(port);
    if (::getaddrinfo(host_text.c_str(), port_text.c_str(), &hints, &found) != 0) return {};
    std::vector<SocketAddress> addresses;
    for (const addrinfo* at = found; at; at = at->ai_next) {
        sockaddr_storage storage{};
        if (at->ai_addrlen > sizeof storage) continue;
        // Each entry is copied out of the resolver's list, which is freed before the return;
        // from() then drops families other than IPv4 and IPv6.
        std::memcpy(&storage, at->ai_addr, at->ai_addrlen);
        if (const auto address = SocketAddress::from(storage, at->ai_addrlen)) addresses.push_back(*address);
    }
    ::freeaddrinfo(found);
    return addresses;
}

SocketFailure SocketFailure::of(int error_number) {
    char buffer[256] = {};
    // Uses the pointer that the GNU form of strerror_r returns, since the text need not be in the
    // buffer.
    return {error_number, ::strerror_r(error_number, buffer, sizeof buffer)};
}

Result<UniqueFd, SocketFailure> bind_udp(std::string_view host, std::uint16_t port) {
    // The text of a host with its port, as a typed host is read.
    const auto addresses = resolve_host(fmt::format("{}:{}", host, port), port);
    // Keeps the failure of the latest address tried. It is still empty after the loop only when
    // there was no address to try, which is reported as unresolved.
    std::optional<SocketFailure> last;
    for (const auto& address : addresses) {
        UniqueFd socket(::socket(address.family(), SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (!socket.valid()) {
            last = SocketFailure::of(errno);
            continue;
        }
        if (::bind(socket.get(), address.raw(), address.length) != 0) {
            // errno is read before the socket leaves scope, because closing it could change the
            // value.
            last = SocketFailure::of(errno);
            continue;
        }
        return socket;
    }
    return last.value_or(SocketFailure::unresolved());
}

// Opens the socket non-blocking so that connect returns at once and poll can bound the wait, then
// hands it back in blocking mode.
Result<UniqueFd, SocketFailure> connect_within(const SocketAddress& to, std::chrono::milliseconds limit) {
    UniqueFd socket(::socket(to.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid()) return SocketFailure::of(errno);
    if (::connect(socket.get(), to.raw(), to.length) != 0) {
        // EINPROGRESS means that the connection is still being made; any other error is final.
        if (errno != EINPROGRESS) return SocketFailure::of(errno);
        pollfd waiting{socket.get(), POLLOUT, 0};
        int ready = 0;
        do {
            ready = ::poll(&waiting, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) return SocketFailure::of(ETIMEDOUT);
        if (ready < 0) return SocketFailure::of(errno);
        int failure = 0;
        socklen_t size = sizeof failure;
        // A socket becomes writable when the attempt fails as well as when it succeeds, so
        // SO_ERROR has to be read to tell the two apart.
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return SocketFailure::of(errno);
        if (failure != 0) return SocketFailure::of(failure);
    }
    const int flags = ::fcntl(socket.get(), F_GETFL);
    // Clears only O_NONBLOCK and keeps the other status flags.
    if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return SocketFailure::of(errno);
    return socket;
}

}  // namespace zelk::net
