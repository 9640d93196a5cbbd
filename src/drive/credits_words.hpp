// The two words the race loop and its frame read of the credits race: the blocks store's
// credits-race word (non-zero while the credits race runs) and the frame owner's credits state,
// whose flag the credits script sets once the credits have rolled off the screen.
#pragma once

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {

inline bool in_credits_race(Session& session) {
    namespace bs = race::blocks_store;
    return bs::blocks_store_ref(session)->u32(bs::word_at(bs::credits_race_word)) != 0;
}

inline bool credits_rolled_off(Session& session) {
    return session.race.credits.read()->done != 0;
}

}  // namespace zelk::drive
