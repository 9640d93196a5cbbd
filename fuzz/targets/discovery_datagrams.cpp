// Any bytes as a peer on the local network could send them to a searching machine or a host:
// as a discovery reply into the table of hosts heard (from one of a few senders), as a request
// to a host, and as the Tailscale program's answer. The table keeps to its 64 entries, each
// with the address of its first reply; an answer is given only to an exact request.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "net/dp_session/announce.hpp"
#include "net/dp_session/found_hosts.hpp"
#include "zelk/core/net/tailscale.hpp"

namespace {

using namespace zelk::net;
using namespace zelk::net::discovery;

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    FoundHosts table;
    const auto start = TimePoint{} + std::chrono::hours(1);
    // The bytes cut into datagrams at each 0xFF byte, each from a sender named by its first byte.
    std::size_t at = 0;
    int heard = 0;
    while (at <= bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != 0xFF) ++end;
        const auto datagram = bytes.subspan(at, end - at);
        if (const auto reply = read_reply(datagram)) {
            check(reply->port != 0);
            const std::uint8_t sender = datagram.empty() ? 0 : static_cast<std::uint8_t>(datagram[0] & 3);
            auto host = SocketAddress::ipv4(0x0AC80000u + sender, reply->port);
            const bool taken = table.take_reply(reply->session, host, start + std::chrono::milliseconds(heard++));
            const auto kept = table.host_of(reply->session.instance_id);
            check(kept.has_value());
            if (taken) check(*kept == host);
            check(table.size() <= found_hosts_most);
        }
        const dp_session::SessionDesc session{};
        if (const auto answer = answer_to(datagram, session, 47624)) check(datagram.size() == request_size);
        at = end + 1;
    }
    for (const auto& found : table.listed(dp_session::Id16{}, start + std::chrono::seconds(2))) {
        check(found.session.application_id == dp_session::Id16{});
    }
    const auto peers = tailscale::peer_addresses(std::string_view(reinterpret_cast<const char*>(data), size));
    check(peers.size() <= size / 7 + 1);
    return 0;
}
