/*
 * Keeps a shared map from service name to the addresses heard for it. The first heard_addresses
 * call starts a browse, whose events a detached thread feeds through listen into the map; later
 * calls return what has gathered by then. One mutex guards the map and the started mark.
 */
#include "net/bonjour/heard.hpp"

#include <cstring>

#include <arpa/inet.h>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "net/bonjour/bonjour.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net::bonjour {

namespace {

struct BonjourHeard {
    std::mutex lock;
    bool made = false;
    std::map<std::string, std::vector<SocketAddress>> instances;
};

BonjourHeard& bonjour_heard() {
    static BonjourHeard heard;
    return heard;
}

void start_browse() {
    auto* announcer = start();
    if (!announcer) return;
    auto events = announcer->browse(service_type);
    if (!events) return;
    try {
        // The closure owns the event source, so the reference listen takes stays valid as long as
        // the thread runs.
        std::thread([events = std::move(events.value())] { listen(*events); }).detach();
    } catch (const std::system_error&) {
        panic("failed to spawn thread");
    }
}

std::string addresses_text(const std::vector<SocketAddress>& addresses) {
    std::string text = "[";
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0) text += ", ";
        text += address_text(addresses[i]);
    }
    return text + "]";
}

}  // namespace

std::string shown_name(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // byte; unsigned, it is kept as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += fmt::format("\\x{:02x}", byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::vector<SocketAddress> heard_addresses() {
    auto& heard = bonjour_heard();
    std::lock_guard hold(heard.lock);
    if (!heard.made) {
        // Set under the lock and before the browse, so only one caller starts it, and a browse
        // that fails is not tried again.
        heard.made = true;
        start_browse();
    }
    std::vector<SocketAddress> addresses;
    for (const auto& [name, list] : heard.instances) addresses.insert(addresses.end(), list.begin(), list.end());
    return addresses;
}

void listen(mdns::BrowseEvents& events) {
    auto& heard = bonjour_heard();
    while (auto event = events.next()) {
        if (event->kind == mdns::BrowseEvent::Kind::Removed) {
            std::lock_guard hold(heard.lock);
            heard.instances.erase(event->full_name);
            continue;
        }
        if (event->kind != mdns::BrowseEvent::Kind::Resolved || event->full_name.size() > heard_name_most) continue;
        std::vector<SocketAddress> addresses;
        for (const auto& ipv4 : event->addresses) {
            if (addresses.size() == heard_addresses_most) break;
            std::uint32_t network_order = 0;
            std::memcpy(&network_order, ipv4.data(), 4);
            addresses.push_back(SocketAddress::ipv4(ntohl(network_order), event->port));
        }
        bool changed = false;
        {
            std::lock_guard hold(heard.lock);
            const auto held = heard.instances.find(event->full_name);
            if (held == heard.instances.end()) {
                // A full map drops new names but still updates known ones; a Removed event makes
                // room.
                if (heard.instances.size() >= heard_instances_most) continue;
                changed = true;
                heard.instances.emplace(event->full_name, addresses);
            } else {
                // The comparison minds order: the same addresses in another order count as a
                // change and are logged.
                changed = held->second != addresses;
                held->second = addresses;
            }
        }
        // Logged after the lock is released, so callers of heard_addresses don't wait for the
        // write.
        if (changed) {
            program_log::write_line(fmt::format("net: Bonjour: {} heard at {}", shown_name(event->full_name),
                                                    addresses_text(addresses)));
        }
    }
}

}  // namespace zelk::net::bonjour
