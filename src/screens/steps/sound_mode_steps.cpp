#include "screens/steps/sound_mode_steps.hpp"

#include "owners/owners.hpp"
#include "screens/sound_modes/sound_modes_page.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::screens::steps {

Status take_sound_modes(Owners& owners) {
    // Without the audio side nothing was chosen: the options keep their words.
    if (!owners.audio) return ok();
    const sound_modes::ChosenModes modes = sound_modes::chosen_modes(owners.audio->device.choice);
    sound_modes::store_chosen_modes(*owners.screens->options_store.write(), modes);
    return ok();
}

Status draw_sound_modes(Owners& owners) {
    const menu::OptionsStore words = *owners.screens->options_store.read();
    OwnedDrawing drawing(owners);
    return sound_modes::draw_sound_modes(drawing.context, words, platform_sound::sound_in_background().load() != 0);
}

}  // namespace zelk::screens::steps
