// The few process-wide values of the menu engine: the count of caught main-menu runs, the
// pending network invitation that the network code fills and the screen loop takes, and the
// developer window's two request words that its pages store and the menus' frame hook takes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zelk::menu {

std::atomic<std::uint32_t>& menu_depth();

inline constexpr std::uint8_t no_invitation = 2;
struct Invitation {
    std::uint8_t state = 0;
    std::uint8_t tag = no_invitation;
    std::array<std::uint8_t, 32> payload{};
    friend bool operator==(const Invitation&, const Invitation&) = default;
};

// The pending invitation slot, created on first use.
struct InvitationSlot {
    std::mutex lock;
    Invitation invitation;
};
InvitationSlot& pending_invitation();
// Fills the slot (the network code's side).
void post_invitation(const Invitation& invitation);
// Takes what the slot holds, leaving it empty; none when it held nothing.
std::optional<Invitation> take_invitation();

// The developer window's requests: a tool number 1..4, and a screen request (100 the car
// figures screen, n + 1 the section times of section n). Each is taken by exchange with 0.
struct DevRequests {
    std::atomic<std::uint32_t> tool{0};
    std::atomic<std::uint32_t> screen{0};
};
DevRequests& dev_requests();

// The option pages' page words, which their drawing reads: the graphics page bit (changed by
// exclusive-or, since the renderer thread reads it) and the advanced page (0 the first page,
// rows 0 to 5; anything else the second, rows 6 to 14).
std::atomic<std::uint8_t>& graphics_page();
std::atomic<std::uint32_t>& advanced_page();

}  // namespace zelk::menu
