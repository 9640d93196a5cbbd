#include "screens/steps/sound_mode_steps.hpp"

#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "game_data/volume_rules.hpp"
#include "screens/sound_modes/sound_modes_page.hpp"
#include "screens/sound_modes/volume_sliders.hpp"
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

// The nine volumes where the page steps them, in the kinds' order.
sound_modes::Volumes held_volumes(Owners& owners) {
    sound_modes::Volumes volumes{};
    for (std::size_t k = 0; k < player_settings::volume_kinds; ++k)
        volumes[k] = player_settings::held_volume(owners, static_cast<player_settings::VolumeKind>(k));
    return volumes;
}

Status draw_volume_sliders(Owners& owners) {
    const sound_modes::Volumes volumes = held_volumes(owners);
    const std::int32_t sound_switch =
        system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.race_music_on; });
    OwnedDrawing drawing(owners);
    return sound_modes::draw_volume_sliders(drawing.context, volumes, static_cast<std::uint32_t>(sound_switch));
}

}  // namespace zelk::screens::steps
