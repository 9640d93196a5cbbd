/*
 * Checks service descriptions and supplies an announcer that sends and hears nothing.
 * check_service guards registration both here and in the Avahi announcer, so a bad description is
 * refused alike by either. Browsing through the null announcer succeeds, with a stream that ends
 * at the first next().
 */
#include "zelk/platform/mdns/announcer.hpp"

#include <fmt/format.h>

namespace zelk::mdns {

std::string full_name(const ServiceDescription& service) { return service.instance_name + "." + service.type; }

Status check_service(const ServiceDescription& service) {
    const std::string_view type = service.type;
    // The final dot counts: "_zelk._udp.local." passes and "_zelk._udp.local" is refused.
    if (!type.ends_with("._tcp.local.") && !type.ends_with("._udp.local.")) {
        return Error::bad_input(fmt::format("the service type {} ends in neither ._tcp.local. nor ._udp.local.", type));
    }
    if (!std::string_view(service.host_name).ends_with(".local.")) {
        return Error::bad_input(fmt::format("the host name {} does not end in .local.", service.host_name));
    }
    // 63 bytes is the longest label DNS allows; the size is in bytes, so a letter that takes two
    // in UTF-8 counts twice.
    if (service.instance_name.empty() || service.instance_name.size() > 63) {
        return Error::bad_input("an instance name is 1 to 63 bytes");
    }
    return {};
}

namespace {

class NoEvents final : public BrowseEvents {
  public:
    std::optional<BrowseEvent> next() override { return std::nullopt; }
};

class NullAnnouncer final : public Announcer {
  public:
    Status register_service(const ServiceDescription& service) override { return check_service(service); }
    void unregister(std::string_view) override {}
    Result<std::unique_ptr<BrowseEvents>> browse(std::string_view) override {
        return std::unique_ptr<BrowseEvents>(std::make_unique<NoEvents>());
    }
};

}  // namespace

std::unique_ptr<Announcer> null_announcer() { return std::make_unique<NullAnnouncer>(); }

}  // namespace zelk::mdns
