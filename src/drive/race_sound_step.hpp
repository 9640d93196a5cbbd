// The race loop's sound step of each turn, before the turn's fixed steps: the race's hot keys (F1
// to F12 struck this turn, with Shift, Alt or Ctrl held) over the race's words, its car blocks and
// the sound's volumes. The cars themselves are heard in the race frame.
#pragma once

#include <array>
#include <cstdint>

#include "drive/race_records.hpp"
#include "sound/hot_keys.hpp"

namespace zelk::drive {

// The input's key codes of the hot keys by kind: F1, F2, F3, F4, (kind 4: the option keys by
// sub-key) and F5; and of the seven option keys F12, F8, F7, F10, F9, F6, F11.
inline constexpr std::array<std::uint8_t, 6> hot_key_codes{59, 60, 61, 62, 0, 63};
inline constexpr std::array<std::uint8_t, 7> option_key_codes{88, 66, 65, 68, 67, 64, 87};

// STAND-IN until the race's message texts land: the message shown for each camera view after
// F1, one per view 0..6.
inline constexpr std::array<std::int32_t, 7> view_messages{0, 0, 0, 0, 0, 0, 0};

// Whether the hot key (kind, sub-key) was struck this turn.
bool hot_key_struck(const input::KeyTables& keys, std::uint32_t kind, std::uint32_t sub);

Status race_sound_step(RaceContext& context, const sound::HotKeySound& sound);

}  // namespace zelk::drive
