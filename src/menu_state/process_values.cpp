/*
 * Keeps the process-wide values as function-local statics, each made on first call and shared by
 * all threads. The single words are atomics, while the invitation has a mutex because its fields
 * must change together.
 */
#include "menu_state/process_values.hpp"

namespace zelk::menu {

std::atomic<std::uint32_t>& menu_depth() {
    static std::atomic<std::uint32_t> depth{0};
    return depth;
}

InvitationSlot& pending_invitation() {
    static InvitationSlot slot;
    return slot;
}

void post_invitation(const Invitation& invitation) {
    InvitationSlot& slot = pending_invitation();
    std::lock_guard hold(slot.lock);
    // The slot holds one invitation, so a new one replaces any not yet taken.
    slot.invitation = invitation;
}

std::optional<Invitation> take_invitation() {
    InvitationSlot& slot = pending_invitation();
    std::lock_guard hold(slot.lock);
    if (slot.invitation.tag == no_invitation) return std::nullopt;
    Invitation taken = slot.invitation;
    // The tag alone marks the slot empty; the old state and payload stay behind it.
    slot.invitation.tag = no_invitation;
    return taken;
}

DevRequests& dev_requests() {
    static DevRequests requests;
    return requests;
}

std::atomic<std::uint8_t>& graphics_page() {
    static std::atomic<std::uint8_t> page{0};
    return page;
}

std::atomic<std::uint32_t>& advanced_page() {
    static std::atomic<std::uint32_t> page{0};
    return page;
}

}  // namespace zelk::menu
