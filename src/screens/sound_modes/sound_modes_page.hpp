// The advanced audio page's values: the sound quality and the two mode words the audio side chose
// from it, copied into the options store, and the page's four value texts.
#pragma once

#include <cstdint>

#include "menu_state/stores.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::screens::sound_modes {

// The quality and the pair of mode words (the channels, then the software mixing switch).
struct ChosenModes {
    std::uint32_t quality = 0, first = 0, second = 0;
};
// Copied under the choice's lock, which is held for the copy only.
ChosenModes chosen_modes(audio::SoundModeChoice& choice);
// The quality into `audio_quality`, the pair's second word into mode word 12, its first into 13.
void store_chosen_modes(menu::OptionsStore& words, const ChosenModes& modes);

// In typeface 41 at x 465: 1355 + quality on line 267, 1364 + mode word 13 on 294, 1389 + mode
// word 12 on 321, and 1390 (sound in background on) or 1389 on 348.
Status draw_sound_modes(DrawContext& context, const menu::OptionsStore& words, bool sound_in_background);

}  // namespace zelk::screens::sound_modes
