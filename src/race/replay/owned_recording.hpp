// What a recording reads of the owners: the header's setting words from the race's cells and car
// blocks, and the start's cars, names, settings and physics patch from the race, the players'
// names store, the game's settings and the blocks store.
#pragma once

#include "owners/owners.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"

namespace zelk::race::replay {

HeaderKind header_kind(Session& session);
RecordingStart recording_start(Owners& owners);

}  // namespace zelk::race::replay
