// What every menu loop runs with: the menu owner, the part of the plain-slot holder the screen
// callbacks receive, the owners and a byte; and the record a screen callback receives.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::menu {

// The owners as the menus name them: the race shared owner and the plain-slot holder are the
// session (`session`), the window record is the system owner's (`system`), the sound settings
// `sounds`, the audio record `audio`, the network record `network`, the frame record `picture`,
// the menu owner `screens`, the game data owner `players`, the results owner `saves`, and both
// text sources the language record (`language`).
struct LoopContext {
    Owners& owners;
    MenuOwner& menu;
    race::PlainSlot& plain;
    std::uint8_t last = 255;
};

// The menu owner, the game data owner, the loop's plain slot, the session (race shared owner and
// plain-slot holder), the system owner (the window record) and the loop context's last byte.
struct ScreenEnv {
    MenuOwner& menu;
    PlayersOwner& game_data;
    race::PlainSlot& plain;
    Session& session;
    SystemOwner& system;
    std::uint8_t last;
};

inline LoopContext loop_context(Owners& owners, race::PlainSlot& plain) {
    return {owners, *owners.screens, plain, 255};
}

}  // namespace zelk::menu
