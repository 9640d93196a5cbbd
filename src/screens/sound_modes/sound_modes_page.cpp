/*
 * Carries the chosen sound modes from the audio side to the options words and prints the page's
 * four values from those words. chosen_modes takes a copy, store_chosen_modes puts it into the
 * words, and draw_sound_modes turns each word into a text id by adding it to a base.
 */
#include "screens/sound_modes/sound_modes_page.hpp"

#include <mutex>

#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens::sound_modes {
namespace {

constexpr std::size_t second_mode_word = 12, first_mode_word = 13;
constexpr std::uint32_t modes_typeface = 41;
constexpr std::int32_t modes_x = 465;
constexpr std::uint32_t quality_texts = 1355, channel_texts = 1364, off_text = 1389, on_text = 1390;

}  // namespace

ChosenModes chosen_modes(audio::SoundModeChoice& choice) {
    // Held over all three reads, so the modes returned belong together.
    std::lock_guard hold(choice.lock);
    return {choice.quality, choice.channels, choice.software_mix};
}

void store_chosen_modes(menu::OptionsStore& words, const ChosenModes& modes) {
    words[menu::audio_quality_word] = modes.quality;
    words[second_mode_word] = modes.second;
    words[first_mode_word] = modes.first;
}

Status draw_sound_modes(DrawContext& context, const menu::OptionsStore& words, bool sound_in_background) {
    // The word is not range-checked here: a value of 2 prints text 1357.
    ZELK_TRY(print_id_in(context, modes_typeface, quality_texts + words[menu::audio_quality_word], modes_x, 267));
    ZELK_TRY(print_id_in(context, modes_typeface, channel_texts + words[first_mode_word], modes_x, 294));
    // Relies on the on text following the off text directly: 0 prints 1389 and 1 prints 1390.
    ZELK_TRY(print_id_in(context, modes_typeface, off_text + words[second_mode_word], modes_x, 321));
    ZELK_TRY(print_id_in(context, modes_typeface, sound_in_background ? on_text : off_text, modes_x, 348));
    return ok();
}

}  // namespace zelk::screens::sound_modes
