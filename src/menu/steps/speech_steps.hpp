// The menus' speech steps: a car's speech row started, the row stepped one sample whenever the
// speech stream is idle, and the welcome speech of the chosen section.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/loops/loop_context.hpp"
#include "menu_state/lists_store.hpp"
#include "menu_state/stage_speech.hpp"
#include "sound/car_stream.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view section_past_table = "a section past 0x20 (a table read unchecked)";
inline constexpr std::string_view dword_past_fields = "a dword past the fields of its record";
// The event mode whose welcome screens speak and show their own pictures, and the last section
// the welcome steps read their tables at.
inline constexpr std::uint8_t speaking_event_mode = 2;
inline constexpr std::uint32_t last_section = 0x20;

// The lists of the lists store the speech keys are kept in, one run after another: the six
// rally speeches, one word, the 24 stage speeches and the 36 further speech keys.
inline constexpr std::uint32_t rally_speech_list = list_id::rally_speeches, stage_speech_list = list_id::car_speeches,
                               further_speech_list = list_id::further_speeches;

// The speech keys of the car streams, as the lists store keeps them.
sound::SpeechKeys car_speech_keys(ListsStore& lists);
// The row of the carousel's car started (sound::speak_car): its first sample streamed at the
// speech volume.
Status play_car_stream(LoopContext& context);
// In event mode 2, with a row playing and the speech stream idle: the row's next sample, or the
// row's end at its -1.
Status step_car_stream(LoopContext& context);
// The last key forgotten; in event mode 2 the chosen section's welcome speech streamed.
Status play_welcome_speech(LoopContext& context);

}  // namespace zelk::menu
