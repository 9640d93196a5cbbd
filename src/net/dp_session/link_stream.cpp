/*
 * Carries link bytes over a connected socket and turns system errors into the link's own error
 * texts. Framing code relies on read_exact, which repeats read_some until its span is full.
 * Handles made by second_handle share one connection, so a time limit or a shutdown through one
 * acts on them all, while closing a handle leaves the others open.
 */
#include "net/dp_session/link_stream.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fmt/format.h>

namespace zelk::net::dp_session {

namespace {

// The timeout and reset texts must stay exactly these constants, with no prefix, because
// closed_by_other_side recognises errors by comparing text.
Error system_error(std::string_view what, int number) {
    if (number == EAGAIN || number == EWOULDBLOCK) return Error::bad_input(std::string(link_timed_out));
    if (number == ECONNRESET || number == ECONNABORTED) return Error::bad_input(std::string(link_cut));
    return Error::bad_input(fmt::format("{}: {}", what, std::strerror(number)));
}

// No limit leaves the timeval at zero, which the socket takes as waiting without end. A limit of
// 1,500 ms becomes 1 s and 500,000 microseconds.
Status set_time_limit(int descriptor, int option, TimeLimit limit) {
    timeval wait{};
    if (limit) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(*limit).count();
        wait.tv_sec = static_cast<time_t>(micros / 1'000'000);
        wait.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
        // A limit of zero would mean none to the socket: the shortest wait it keeps instead.
        if (wait.tv_sec == 0 && wait.tv_usec == 0) wait.tv_usec = 1;
    }
    if (::setsockopt(descriptor, SOL_SOCKET, option, &wait, sizeof wait) != 0)
        return system_error("a link's time limit", errno);
    return ok();
}

}  // namespace

bool closed_by_other_side(const Error& error) { return error.text == link_ended_early || error.text == link_cut; }

// An empty span succeeds without touching the stream. After a failure the bytes read so far are in
// the span, but their number is not reported.
Status LinkStream::read_exact(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const std::size_t got = ZELK_TRY(read_some(out.subspan(filled)));
        if (got == 0) return Error::bad_input(std::string(link_ended_early));
        filled += got;
    }
    return ok();
}

SocketLink::SocketLink(int descriptor) : descriptor_(descriptor) {
    const int on = 1;
    (void)::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

SocketLink::~SocketLink() { ::close(descriptor_); }

Result<std::size_t> SocketLink::read_some(std::span<std::uint8_t> out) {
    for (;;) {
        const ssize_t got = ::recv(descriptor_, out.data(), out.size(), 0);
        if (got >= 0) return static_cast<std::size_t>(got);
        // A signal that interrupts the call is not a link error, so the read is tried again.
        if (errno != EINTR) return system_error("reading a link", errno);
    }
}

Status SocketLink::write_all(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from what was sent.
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which by default would end the program.
        const ssize_t put = ::send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR) continue;
            return system_error("writing a link", errno);
        }
        sent += static_cast<std::size_t>(put);
    }
    return ok();
}

Result<std::unique_ptr<LinkStream>> SocketLink::second_handle() {
    // The copy has its own descriptor number, so each SocketLink can close its own; the flag keeps
    // it from passing to a program started with exec.
    const int copy = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return system_error("a second handle of a link", errno);
    return std::unique_ptr<LinkStream>(std::make_unique<SocketLink>(copy));
}

Status SocketLink::shut_down() {
    if (::shutdown(descriptor_, SHUT_RDWR) != 0) return system_error("shutting a link down", errno);
    return ok();
}

Status SocketLink::set_read_limit(TimeLimit limit) { return set_time_limit(descriptor_, SO_RCVTIMEO, limit); }
Status SocketLink::set_write_limit(TimeLimit limit) { return set_time_limit(descriptor_, SO_SNDTIMEO, limit); }

}  // namespace zelk::net::dp_session
