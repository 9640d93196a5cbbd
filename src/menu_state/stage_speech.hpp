// The menus' stage speech: the speech key of each track entry's stage, four further sources of
// keys that the tracks past the entries read on into, and the speech a stage view last started.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "menu_state/lists_store.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t stage_speech_tracks = 36;  // the track entries' own keys
inline constexpr std::uint32_t stage_speech_limit = 0x40;  // tracks past the further sources

struct StageSpeechStore {
    std::array<std::uint32_t, stage_speech_tracks> keys{};
    std::array<std::vector<std::uint32_t>, 4> further{};
    std::uint32_t started_key = 0;
    std::uint8_t started = 0;
};

// The lists of the lists store the speech keys are kept in, one run after another: the six
// rally speeches, one word, the 24 stage speeches (the carousel cars' speech rows) and the 36
// further speech keys (the cars past them, on the stage speech rows).
inline constexpr std::uint32_t rally_speech_list = 18, stage_speech_list = 20, further_speech_list = 21;

// Writes the cars' speech row keys into the stage speeches and the further speech keys: car s
// below 24 speaks speech row s (three words a row), the others the stage speech rows from the
// first.
void fill_car_speech_keys(ListsStore& lists);

// Track entry t speaks its stage's announced name (the second word of the stage speech row t);
// the further sources hold seven words each for tracks 36 to 63, none of which speaks.
StageSpeechStore built_in_stage_speech();

}  // namespace zelk::menu
