#include "screens/steps/sound_mode_steps.hpp"

#include <optional>
#include <span>

#include "menu_state/menu_action.hpp"
#include "menu_state/static_menus.hpp"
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

namespace {

// The sound page's menu: its items 2 to 10 are its slider rows, top down, each stepping the
// volume its Right move names.
constexpr std::uint32_t sound_page_menu = 30;
constexpr std::size_t first_slider_item = 1;

// The volume kind row r's item steps (none when its Right move is not a volume step).
std::optional<player_settings::VolumeKind> slider_row_kind(std::size_t r) {
    const std::span<const menu::ItemDef> items = menu::static_menu(sound_page_menu).items;
    if (first_slider_item + r >= items.size()) return std::nullopt;
    const menu::ActionBytes& bytes = items[first_slider_item + r].link_actions[static_cast<std::size_t>(menu::LinkSide::Right)];
    const Result<menu::MenuAction> action = menu::decode_action(menu::packed_action(bytes));
    if (!action || action->id != menu::ActionId::Volume) return std::nullopt;
    return static_cast<player_settings::VolumeKind>(action->first);
}

}  // namespace

// The nine volumes where the page steps them, in its rows' order: each row's slider shows the
// volume its row's item steps (the kinds' order differs from the rows' from the menu effects on).
sound_modes::Volumes held_volumes(Owners& owners) {
    sound_modes::Volumes volumes{};
    for (std::size_t r = 0; r < volumes.size(); ++r) {
        const auto kind = slider_row_kind(r).value_or(static_cast<player_settings::VolumeKind>(r));
        volumes[r] = player_settings::held_volume(owners, kind);
    }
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
