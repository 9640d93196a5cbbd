// The race loop's sound step of each turn, before the turn's fixed steps: the race's hot keys (F1
// to F12 or their unbound number-row twins struck this turn, with Shift, Alt or Ctrl held) over
// the race's words, its car blocks and the sound's volumes. The cars themselves are heard in the race frame.
#pragma once

#include <array>
#include <cstdint>

#include "drive/race_records.hpp"
#include "sound/hot_keys.hpp"

namespace zelk::drive {

// The message shown for each camera view after F1, one per view 0..6. No game data gives these
// texts; the views show none.
inline constexpr std::array<std::int32_t, 7> view_messages{0, 0, 0, 0, 0, 0, 0};

// The hot keys struck this turn, read by the players store (`players_store::hot_key_down`) over
// the key tables' struck keys: a function key, or its number-row twin that no player has bound.
Status race_sound_step(RaceContext& context, const sound::HotKeySound& sound, Owners& owners);

}  // namespace zelk::drive
