/*
 * Announces a hosted session and answers the discovery requests that reach its socket. A datagram
 * is tested by sender address, then exact size, then application id, and the sender's budget is
 * charged last, so a datagram that earns no reply uses none of it. The stop signal is looked at
 * only between reads, which is why the socket needs a read limit. Failing to announce does not
 * stop the answering.
 */
#include "net/dp_session/announce.hpp"

#include <cstring>
#include <ctime>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "net/bonjour/bonjour.hpp"
#include "net/dp_session/session.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net::discovery {

namespace {

// Takes the address in host byte order, so callers convert it with ntohl first.
bool answerable_ipv4(std::uint32_t address) {
    const auto in = [&](std::uint32_t network, int bits) {
        return (address >> (32 - bits)) == (network >> (32 - bits));
    };
    return in(0x7F000000u, 8) || in(0x0A000000u, 8) || in(0xAC100000u, 12) || in(0xC0A80000u, 16) ||
           in(0xA9FE0000u, 16) || in(0x64400000u, 10);
}

}  // namespace

bool answerable_sender(const SocketAddress& sender) {
    if (sender.family() == AF_INET) {
        return answerable_ipv4(ntohl(reinterpret_cast<const sockaddr_in&>(sender.storage).sin_addr.s_addr));
    }
    if (sender.family() != AF_INET6) return false;
    const in6_addr& address = reinterpret_cast<const sockaddr_in6&>(sender.storage).sin6_addr;
    // An IPv4 sender seen through an IPv6 socket has its address in the last four bytes, so the
    // IPv4 ranges are applied to those.
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        std::uint32_t mapped = 0;
        std::memcpy(&mapped, address.s6_addr + 12, 4);
        return answerable_ipv4(ntohl(mapped));
    }
    // The mask 0xFE lets both fc and fd through; the mask 0xC0 on the second byte takes fe80 up to
    // febf.
    return IN6_IS_ADDR_LOOPBACK(&address) || (address.s6_addr[0] & 0xFE) == 0xFC ||
           (address.s6_addr[0] == 0xFE && (address.s6_addr[1] & 0xC0) == 0x80);
}

bool AnswerBudget::take(const SocketAddress& sender, TimePoint now) {
    constexpr auto window = std::chrono::seconds(1);
    // An answer exactly one second old no longer counts, nor does one stamped later than now.
    const auto recent = [&](TimePoint at) { return at <= now && now - at < window; };
    // Senders silent for a second are forgotten, so the record stays small.
    if (answered_.size() > 256) {
        // The newest time is at the back, and back() is valid because no list is left empty: a
        // call either finds four recent times or appends one.
        std::erase_if(answered_, [&](const auto& entry) { return !recent(entry.second.back()); });
    }
    auto& times = answered_[ip_text(sender)];
    std::erase_if(times, [&](TimePoint at) { return !recent(at); });
    // A refused request is not recorded, so asking on does not prolong the wait. After answers at
    // 0, 0.1, 0.2 and 0.3 seconds, a request at 0.5 is refused and one at 1.0 is answered.
    if (times.size() >= static_cast<std::size_t>(answers_per_second_most)) return false;
    times.push_back(now);
    return true;
}

std::optional<Bytes> answer_to(std::span<const std::uint8_t> datagram, const SessionDesc& session,
                               std::uint16_t port) {
    if (!is_request_for(datagram, session.application_id)) return std::nullopt;
    return reply_datagram(port, session);
}

std::uint32_t new_session_number() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>(now.tv_nsec) ^ static_cast<std::uint32_t>(::getpid());
}

namespace {

// Registers the session's service; the registration, empty when there is none.
bonjour::Registration register_announcement(std::uint16_t port) {
    auto* announcer = bonjour::start();
    if (!announcer) {
        program_log::write_line("net: Bonjour: the session is not announced: Bonjour did not start");
        return {};
    }
    const std::uint32_t number = new_session_number();
    const mdns::ServiceDescription service{bonjour::instance_name(number), std::string(bonjour::service_type),
                                           bonjour::host_name(number), port};
    if (const auto registered = announcer->register_service(service); !registered) {
        program_log::write_line(
            fmt::format("net: Bonjour: the session is not announced: {}", registered.error().text));
        return {};
    }
    program_log::write_line(fmt::format("net: Bonjour: the session announced at port {}", port));
    return bonjour::Registration(mdns::full_name(service));
}

}  // namespace

void announce_session(std::shared_ptr<dp_session::DpSession> session, UniqueFd socket) {
    const std::uint16_t port = session->port();
    // Held in a local for the whole function, so the service stays registered as long as the loop
    // runs.
    const bonjour::Registration registration = register_announcement(port);
    AnswerBudget budget;
    std::uint8_t buffer[request_buffer_size];
    while (!session->stop_signal()->is_stopped()) {
        sockaddr_storage from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(socket.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        // An expired read limit also lands here and leads back to the stop check.
        if (got < 0) continue;
        const auto sender = SocketAddress::from(from, size);
        if (!sender || !answerable_sender(*sender)) continue;
        const std::span<const std::uint8_t> datagram(buffer, static_cast<std::size_t>(got));
        if (datagram.size() != request_size) continue;
        SessionDesc description;
        {
            std::lock_guard hold(session->state_lock);
            // Copied under the lock so that the reply is built and sent without holding it, and
            // fetched for each request so that it carries the current record.
            description = session->state().description;
        }
        const auto answer = answer_to(datagram, description, port);
        if (!answer || !budget.take(*sender, std::chrono::steady_clock::now())) continue;
        (void)::sendto(socket.get(), answer->data(), answer->size(), MSG_NOSIGNAL, sender->raw(), sender->length);
    }
    // The registration is withdrawn, the socket closed and the session let go as they leave.
}

}  // namespace zelk::net::discovery
