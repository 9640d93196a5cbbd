// The menu words that the settings file's keys set: `sensiblesaving` (saving after every stage)
// of the state store and `sparksmode` of the event store, each read under a shared borrow of its
// store and written under the exclusive one, for that one access.
#pragma once

#include <cstdint>

#include "menu_state/menu_owner.hpp"

namespace zelk::menu::setting_words {

std::uint32_t sensiblesaving(MenuOwner& owner);
void set_sensiblesaving(MenuOwner& owner, std::uint32_t value);
std::uint32_t sparksmode(MenuOwner& owner);
void set_sparksmode(MenuOwner& owner, std::uint32_t value);

}  // namespace zelk::menu::setting_words
