// The mDNS/DNS-SD service announcer: a responder with its own thread that keeps a service's
// records on the network and browses for a service type. The system's one is the Avahi daemon,
// reached through its client library; the null announcer accepts every registration and hears
// nothing, for runs that must announce nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::mdns {

struct ServiceDescription {
    std::string instance_name;  // "Oskevar 0000002a"
    std::string type;           // "_zelk._udp.local."
    std::string host_name;      // "zelk-0000002a.local."
    std::uint16_t port = 0;
};

// The name a registration is withdrawn by: the instance name, "." and the type text.
std::string full_name(const ServiceDescription& service);

// The announcer's rules for a description: the type ends in "._tcp.local." or "._udp.local.",
// the host name in ".local.", the instance name is 1 to 63 bytes. The error names the rule.
Status check_service(const ServiceDescription& service);

using Ipv4 = std::array<std::uint8_t, 4>;

struct BrowseEvent {
    enum class Kind : std::uint8_t { Resolved, Removed, Other };
    Kind kind = Kind::Other;
    std::string full_name;         // "Oskevar 0000002a._zelk._udp.local."
    std::vector<Ipv4> addresses;   // Resolved: every IPv4 address of the instance heard so far
    std::uint16_t port = 0;
};

class BrowseEvents {
  public:
    virtual ~BrowseEvents() = default;
    // The next event, waiting for it; none once the stream has ended.
    virtual std::optional<BrowseEvent> next() = 0;
};

class Announcer {
  public:
    virtual ~Announcer() = default;
    virtual Status register_service(const ServiceDescription& service) = 0;
    virtual void unregister(std::string_view full_name) = 0;
    virtual Result<std::unique_ptr<BrowseEvents>> browse(std::string_view type) = 0;
};

// Connects to the Avahi daemon (on the system bus) and starts the client's thread; the error
// carries Avahi's text.
Result<std::unique_ptr<Announcer>> start_avahi();

std::unique_ptr<Announcer> null_announcer();

}  // namespace zelk::mdns
