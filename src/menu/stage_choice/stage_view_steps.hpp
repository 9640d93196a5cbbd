// The stage's spoken name when a stage is viewed: the current championship record's track picks a
// speech key (from the menus' stage speech, the tracks past the entries through its further
// sources), whose speech row gives the stream that is played while the audio queue drains.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu {

inline constexpr std::string_view stage_speech_past = "a stage speech past 0x40";
inline constexpr std::string_view null_stage_speech = "a null stage speech";
inline constexpr std::uint8_t stage_speech_event_mode = 2;

// A stream played at a volume, waiting until the audio queue has drained.
using SpeechPlayer = std::function<void(std::uint32_t stream, std::int32_t volume)>;

// Only in event mode 2. Refusals: the current section's, a track of 0x40 or more, a speech key of
// 0 or off the speech rows, a stream whose file is not known. A stream of 0 or -1 plays nothing.
Status stage_view_steps(Owners& owners, const SpeechPlayer& play);
// The same through `play_speech_and_wait`.
Status stage_view_steps(Owners& owners);

}  // namespace zelk::menu
