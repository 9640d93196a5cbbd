// The process's one mDNS announcer, started on the first need of a host or a search and kept
// until the program ends; absent for the rest of the run when it did not start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "zelk/platform/mdns/announcer.hpp"

namespace zelk::net::bonjour {

inline constexpr std::string_view service_type = "_zelk._udp.local.";

// Starts the announcer once per process (later calls return at once); a failure writes
// "net: Bonjour: not started: " and the announcer's text. The announcer, or none.
mdns::Announcer* start();

// Unregisters the full name, when there is one and the announcer is there.
void withdraw(const std::optional<std::string>& full_name);

// A registration that withdraws its service when it goes.
class Registration {
  public:
    Registration() = default;
    explicit Registration(std::string full_name) : full_name_(std::move(full_name)) {}
    Registration(Registration&& other) noexcept : full_name_(std::exchange(other.full_name_, std::nullopt)) {}
    Registration& operator=(Registration&&) = delete;
    ~Registration() { withdraw(full_name_); }

  private:
    std::optional<std::string> full_name_;
};

// The instance name "Oskevar " and the host name "zelk-" … ".local." of a session number.
std::string instance_name(std::uint32_t session_number);
std::string host_name(std::uint32_t session_number);

namespace testing {
// What start makes in place of the Avahi client (the null announcer, say); set before the
// first start.
void set_announcer_maker(std::function<Result<std::unique_ptr<mdns::Announcer>>()> maker);
}  // namespace testing

}  // namespace zelk::net::bonjour
