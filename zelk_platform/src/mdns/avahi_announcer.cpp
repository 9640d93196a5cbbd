// The announcer over the Avahi daemon: one client on a threaded poll, whose thread runs every
// callback; every call from another thread holds the poll's lock.
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <fmt/format.h>

#include "zelk/platform/mdns/announcer.hpp"

namespace zelk::mdns {

namespace {

constexpr std::string_view local_domain = ".local.";

// "_zelk._udp.local." as Avahi takes it: the type "_zelk._udp" in the domain "local".
std::string avahi_type(std::string_view type) {
    // A type without that ending comes back unchanged.
    if (type.ends_with(local_domain)) type.remove_suffix(local_domain.size());
    return std::string(type);
}

// A queue between the poll's thread, which pushes, and a listener blocked in next(). lock_ guards
// only the queue and ended_; heard and ports need no lock because just the two Avahi callbacks
// touch them, on one thread.
class AvahiEvents final : public BrowseEvents {
  public:
    std::optional<BrowseEvent> next() override {
        std::unique_lock hold(lock_);
        // The condition is tested before sleeping and after each wake, so an event pushed before
        // the call is not missed and a spurious wake goes back to waiting.
        changed_.wait(hold, [&] { return !queue_.empty() || ended_; });
        // An empty queue here means the stream has ended; events queued before end() are still
        // handed out first.
        if (queue_.empty()) return std::nullopt;
        BrowseEvent event = std::move(queue_.front());
        queue_.pop_front();
        return event;
    }

    void push(BrowseEvent event) {
        std::lock_guard hold(lock_);
        queue_.push_back(std::move(event));
        changed_.notify_all();
    }
    void end() {
        std::lock_guard hold(lock_);
        ended_ = true;
        changed_.notify_all();
    }

    // Kept by the poll's thread alone: each instance's address on each interface it was heard on.
    std::map<std::string, std::map<std::pair<int, int>, Ipv4>> heard;
    // Keyed by full instance name like heard, but with one port per instance: the last one
    // resolved, whichever interface it came from.
    std::map<std::string, std::uint16_t> ports;

    // Carries the whole current set of addresses, not just the change. Both maps must hold the
    // name, since at() throws otherwise; on_resolved fills them together and the last removal
    // clears them together.
    BrowseEvent resolved(const std::string& name) const {
        BrowseEvent event{BrowseEvent::Kind::Resolved, name, {}, 0};
        for (const auto& [where, address] : heard.at(name)) event.addresses.push_back(address);
        event.port = ports.at(name);
        return event;
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<BrowseEvent> queue_;
    bool ended_ = false;
};

std::string instance_full_name(const char* name, const char* type, const char* domain) {
    // "Desk", "_zelk._udp" and "local" give "Desk._zelk._udp.local.", the same form that full_name
    // builds for a registered service.
    return fmt::format("{}.{}.{}.", name, type, domain);
}

// Takes one answer and then frees the resolver, whether or not an address was found, so a resolver
// started by on_browsed reports once. A failure or an address that is not IPv4 pushes nothing.
void on_resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                 AvahiResolverEvent event, const char* name, const char* type, const char* domain, const char*,
                 const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags, void* context) {
    auto* events = static_cast<AvahiEvents*>(context);
    if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET) {
        const std::string full = instance_full_name(name, type, domain);
        Ipv4 ipv4{};
        std::memcpy(ipv4.data(), &address->data.ipv4.address, 4);
        // A later answer for the same interface and protocol replaces the address instead of
        // adding a second one.
        events->heard[full][{interface, protocol}] = ipv4;
        events->ports[full] = port;
        events->push(events->resolved(full));
    }
    avahi_service_resolver_free(resolver);
}

// Avahi reports an instance once for each interface and protocol, so a machine on both a wired and
// a wireless network appears twice. A new instance is only a name at this point; the listener
// hears of it when on_resolved has its address.
void on_browsed(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* context) {
    auto* events = static_cast<AvahiEvents*>(context);
    switch (event) {
    // The context is handed on, so both callbacks feed the same AvahiEvents. The resolver's
    // pointer is not kept, because on_resolved receives it and frees it.
    case AVAHI_BROWSER_NEW:
        (void)avahi_service_resolver_new(avahi_service_browser_get_client(browser), interface, protocol, name, type,
                                         domain, AVAHI_PROTO_INET, static_cast<AvahiLookupFlags>(0), on_resolved,
                                         context);
        break;
    case AVAHI_BROWSER_REMOVE: {
        const std::string full = instance_full_name(name, type, domain);
        const auto found = events->heard.find(full);
        // An instance that never resolved was never shown to the listener, so its removal is not
        // reported either.
        if (found == events->heard.end()) break;
        found->second.erase({interface, protocol});
        // Removed is pushed only when the last interface has gone. For an instance heard on
        // interfaces 2 and 3, losing 2 pushes Resolved with the address left on 3, and losing 3
        // then pushes Removed.
        if (found->second.empty()) {
            events->heard.erase(found);
            events->ports.erase(full);
            events->push({BrowseEvent::Kind::Removed, full, {}, 0});
        } else {
            events->push(events->resolved(full));
        }
        break;
    }
    case AVAHI_BROWSER_FAILURE:
        events->end();
        break;
    default:
        // Browser events other than these three push a default-made BrowseEvent, which wakes a
        // waiting listener.
        events->push({});
        break;
    }
}

// Hands the events to the listener that owns its stream, while the browse lives in the client.
class EventsHandle final : public BrowseEvents {
  public:
    // Shared ownership lets the handle and the announcer go in either order: browses_ keeps the
    // events for the callbacks, and the handle keeps them for next().
    explicit EventsHandle(std::shared_ptr<AvahiEvents> events) : events_(std::move(events)) {}
    std::optional<BrowseEvent> next() override { return events_->next(); }

  private:
    std::shared_ptr<AvahiEvents> events_;
};

class AvahiAnnouncer final : public Announcer {
  public:
    AvahiAnnouncer(AvahiThreadedPoll* poll, AvahiClient* client) : poll_(poll), client_(client) {}
    ~AvahiAnnouncer() override {
        // Stopping the poll first ends its thread, so no callback runs while the client is freed.
        // Freeing the client also frees its groups, browsers and resolvers and still uses the
        // poll, which therefore goes last. browses_ is destroyed after this body, so the
        // callbacks' contexts outlive the browsers.
        avahi_threaded_poll_stop(poll_);
        avahi_client_free(client_);
        avahi_threaded_poll_free(poll_);
    }

    Status register_service(const ServiceDescription& service) override {
        if (auto checked = check_service(service); !checked) return checked;
        const std::string type = avahi_type(service.type);
        // The lock is released by hand, so the steps up to the unlock collect their error in
        // failed instead of returning early.
        avahi_threaded_poll_lock(poll_);
        AvahiEntryGroup* group = avahi_entry_group_new(client_, nullptr, nullptr);
        // The client's error is read under the lock, before another thread's call can replace it.
        int failed = group ? 0 : avahi_client_errno(client_);
        // The service stands on the daemon's own host name, whose addresses the daemon keeps
        // current with the machine's interfaces (a host name of the session's own would need
        // address records that nobody keeps).
        if (!failed) {
            failed = avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                   static_cast<AvahiPublishFlags>(0), service.instance_name.c_str(),
                                                   type.c_str(), nullptr, nullptr, service.port, nullptr);
        }
        if (!failed) failed = avahi_entry_group_commit(group);
        if (failed) {
            if (group) avahi_entry_group_free(group);
        } else {
            const std::string name = full_name(service);
            // A repeated registration under the same full name frees the earlier group only after
            // the new one is committed; a failed one leaves groups_ as it was.
            if (const auto old = groups_.find(name); old != groups_.end()) avahi_entry_group_free(old->second);
            groups_[name] = group;
        }
        avahi_threaded_poll_unlock(poll_);
        if (failed) return Error::bad_input(avahi_strerror(failed));
        return {};
    }

    void unregister(std::string_view name) override {
        avahi_threaded_poll_lock(poll_);
        if (const auto found = groups_.find(std::string(name)); found != groups_.end()) {
            // Freeing the group withdraws its service. The name must be the full one, as full_name
            // builds it; an unknown name changes nothing.
            avahi_entry_group_free(found->second);
            groups_.erase(found);
        }
        avahi_threaded_poll_unlock(poll_);
    }

    Result<std::unique_ptr<BrowseEvents>> browse(std::string_view type) override {
        auto events = std::make_shared<AvahiEvents>();
        const std::string avahi_name = avahi_type(type);
        avahi_threaded_poll_lock(poll_);
        AvahiServiceBrowser* browser =
            avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, avahi_name.c_str(), nullptr,
                                      static_cast<AvahiLookupFlags>(0), on_browsed, events.get());
        const int failed = browser ? 0 : avahi_client_errno(client_);
        // The browser holds only a raw pointer to the events, so this entry keeps them alive until
        // the announcer goes, even if the listener drops its handle sooner.
        if (browser) browses_.push_back(events);
        avahi_threaded_poll_unlock(poll_);
        if (!browser) return Error::bad_input(avahi_strerror(failed));
        return std::unique_ptr<BrowseEvents>(std::make_unique<EventsHandle>(std::move(events)));
    }

  private:
    AvahiThreadedPoll* poll_;
    AvahiClient* client_;
    std::map<std::string, AvahiEntryGroup*> groups_;        // under the poll's lock
    std::vector<std::shared_ptr<AvahiEvents>> browses_;     // kept while the client may call them
};

}  // namespace

// The client is made before the thread starts, so these calls need no lock. With flags of 0,
// making the client fails when no daemon is running. Each failure frees what was already made, the
// client before the poll it uses.
Result<std::unique_ptr<Announcer>> start_avahi() {
    AvahiThreadedPoll* poll = avahi_threaded_poll_new();
    if (!poll) return Error::bad_input(avahi_strerror(AVAHI_ERR_NO_MEMORY));
    int failed = 0;
    AvahiClient* client = avahi_client_new(avahi_threaded_poll_get(poll), static_cast<AvahiClientFlags>(0), nullptr,
                                           nullptr, &failed);
    if (!client) {
        avahi_threaded_poll_free(poll);
        return Error::bad_input(avahi_strerror(failed));
    }
    if (avahi_threaded_poll_start(poll) < 0) {
        avahi_client_free(client);
        avahi_threaded_poll_free(poll);
        return Error::bad_input("the Avahi client's thread did not start");
    }
    return std::unique_ptr<Announcer>(std::make_unique<AvahiAnnouncer>(poll, client));
}

}  // namespace zelk::mdns
