// Any bytes as the mDNS browse's events: each a kind byte (resolved, removed or another), the
// instance's full name, a count of IPv4 addresses and their four bytes each, and the port. The
// heard map keeps at most 64 instances of at most 8 addresses; every name this input heard is
// removed again at its end, so the next input starts from an empty map.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>

#include "../support/input_bytes.hpp"
#include "net/bonjour/bonjour.hpp"
#include "net/bonjour/heard.hpp"

namespace {

using zelk::mdns::BrowseEvent;

class FedEvents : public zelk::mdns::BrowseEvents {
public:
    explicit FedEvents(std::deque<BrowseEvent> events) : events_(std::move(events)) {}
    std::optional<BrowseEvent> next() override {
        if (events_.empty()) return std::nullopt;
        BrowseEvent event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

private:
    std::deque<BrowseEvent> events_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::net::bonjour;
    // The browse the first look starts hears nothing: only this input's events reach the map.
    static const bool quiet = [] {
        testing::set_announcer_maker([] { return zelk::Result<std::unique_ptr<zelk::mdns::Announcer>>(zelk::mdns::null_announcer()); });
        (void)heard_addresses();
        return true;
    }();
    (void)quiet;
    zelk::fuzz::InputBytes input(data, size);
    std::deque<BrowseEvent> events;
    std::set<std::string> names;
    while (!input.empty()) {
        BrowseEvent event;
        event.kind = static_cast<BrowseEvent::Kind>(input.byte() % 3);
        event.full_name = input.text();
        if (input.byte() & 0x80) event.full_name.append(300, 'n');  // past the longest name taken
        for (std::uint8_t n = input.byte() % 16; n > 0 && !input.empty(); --n) {
            zelk::mdns::Ipv4 address{};
            for (std::uint8_t& b : address) b = input.byte();
            event.addresses.push_back(address);
        }
        event.port = input.word16();
        names.insert(event.full_name);
        events.push_back(std::move(event));
    }
    FedEvents fed(std::move(events));
    listen(fed);
    if (heard_addresses().size() > heard_instances_most * heard_addresses_most) std::abort();
    std::deque<BrowseEvent> removals;
    for (const std::string& name : names) removals.push_back({BrowseEvent::Kind::Removed, name, {}, 0});
    FedEvents removed(std::move(removals));
    listen(removed);
    if (!heard_addresses().empty()) std::abort();
    return 0;
}
