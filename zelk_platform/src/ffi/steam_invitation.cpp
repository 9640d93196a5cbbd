/*
 * Carries a join request from where it arises to a sink, or holds it until one is set. Without a
 * sink a newer request replaces the older, and take_invitation can fetch it.
 */
#include "zelk/platform/ffi/steam_invitation.hpp"

#include <cstring>
#include <mutex>
#include <utility>

namespace zelk::net {
namespace {
std::mutex slot_lock;
std::optional<JoinRequest> slot;
InvitationSink sink;

constexpr char steam_tag[8] = {'S', 'T', 'E', 'A', 'M', 'L', 'B', 'Y'};
constexpr char steam_provider[16] = "ZELK-STEAM-PROV";
}  // namespace

JoinRequest steam_join_request(std::uint64_t lobby) {
    JoinRequest request;
    request.flag = true;
    // Lowest byte first: lobby 0x0102 gives address[0] = 2 and address[1] = 1. The tag follows at
    // 8, the provider at 16.
    for (int i = 0; i < 8; ++i) request.address[i] = static_cast<std::uint8_t>(lobby >> (8 * i));
    std::memcpy(request.address.data() + 8, steam_tag, sizeof steam_tag);
    std::memcpy(request.address.data() + 16, steam_provider, sizeof steam_provider);
    return request;
}

void offer_invitation(const JoinRequest& request) {
    InvitationSink to;
    {
        std::lock_guard guard(slot_lock);
        if (!sink) {
            slot = request;
            return;
        }
        // Copied so the sink runs with the lock released and may call back in here.
        to = sink;
    }
    to(request);
}

void set_invitation_sink(InvitationSink given) {
    std::optional<JoinRequest> waiting;
    {
        std::lock_guard guard(slot_lock);
        sink = std::move(given);
        // Clearing the sink leaves a waiting request in the slot.
        if (sink) waiting = std::exchange(slot, std::nullopt);
        if (!waiting) return;
        given = sink;
    }
    given(*waiting);
}

std::optional<JoinRequest> take_invitation() {
    std::lock_guard guard(slot_lock);
    return std::exchange(slot, std::nullopt);
}

}  // namespace zelk::net
