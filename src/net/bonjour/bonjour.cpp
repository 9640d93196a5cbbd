/*
 * Makes the mDNS announcer on the first call of start and gives that same pointer, or null, to
 * later callers. withdraw goes through start too, so it can be the call that makes the announcer.
 */
#include "net/bonjour/bonjour.hpp"

#include <mutex>

#include <fmt/format.h>

#include "zelk/base/program_log.hpp"

namespace zelk::net::bonjour {

namespace {

std::function<Result<std::unique_ptr<mdns::Announcer>>()>& announcer_maker() {
    static std::function<Result<std::unique_ptr<mdns::Announcer>>()> maker = [] { return mdns::start_avahi(); };
    return maker;
}

}  // namespace

mdns::Announcer* start() {
    // Kept until the program ends: its threads may serve any thread up to the last moment.
    static mdns::Announcer* const announcer = [] () -> mdns::Announcer* {
        // The null of a failed start is kept as well, so the failure is logged once and not tried
        // again.
        auto started = announcer_maker()();
        if (!started) {
            program_log::write_line(fmt::format("net: Bonjour: not started: {}", started.error().text));
            return nullptr;
        }
        return std::move(started.value()).release();
    }();
    return announcer;
}

void withdraw(const std::optional<std::string>& full_name) {
    if (!full_name) return;
    if (auto* announcer = start()) announcer->unregister(*full_name);
}

// Padded to eight hex digits: session 0x1a2b gives "Oskevar 00001a2b".
std::string instance_name(std::uint32_t session_number) { return fmt::format("Oskevar {:08x}", session_number); }

std::string host_name(std::uint32_t session_number) { return fmt::format("zelk-{:08x}.local.", session_number); }

namespace testing {

void set_announcer_maker(std::function<Result<std::unique_ptr<mdns::Announcer>>()> maker) {
    announcer_maker() = std::move(maker);
}

}  // namespace testing

}  // namespace zelk::net::bonjour
