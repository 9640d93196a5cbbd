/*
 * Gets and sets two menu words, taking the store's borrow afresh for each single access, so a read
 * followed by a write is two borrows and not one step.
 */
#include "menu_state/setting_words.hpp"

namespace zelk::menu::setting_words {

std::uint32_t sensiblesaving(MenuOwner& owner) {
    return owner.state_store.read()->sensiblesaving;
}

void set_sensiblesaving(MenuOwner& owner, std::uint32_t value) {
    owner.state_store.write()->sensiblesaving = value;
}

std::uint32_t sparksmode(MenuOwner& owner) {
    session::borrow_for_reading(owner.events.flag);
    // The return value is copied before this hold ends.
    session::ReadHold hold(owner.events.flag);
    return owner.events.value.sparksmode;
}

void set_sparksmode(MenuOwner& owner, std::uint32_t value) {
    session::borrow_for_writing(owner.events.flag);
    session::WriteHold hold(owner.events.flag);
    owner.events.value.sparksmode = value;
}

}  // namespace zelk::menu::setting_words
