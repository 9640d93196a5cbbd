// What a recording reads of the owners: the header's setting words from the race's cells and car
// blocks, and the start's cars, names, rivals, league, settings and physics patch from the race,
// the players' names store, the game's settings and the blocks store.
#pragma once

#include "owners/owners.hpp"
#include "physics/course/split_ranking.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"

namespace zelk::race::replay {

HeaderKind header_kind(Session& session);
// The race's rival list for the notes: the ninety drivers of the field (name, logo, stage time)
// when the race's driver table feeds it, else none.
std::optional<std::vector<replay_v2::Rival>> race_rivals(const physics::SplitRanking& ranking);
RecordingStart recording_start(Owners& owners, const physics::SplitRanking& ranking);

}  // namespace zelk::race::replay
