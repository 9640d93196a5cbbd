#include "menu/actions/volume_switch_steps.hpp"

#include <array>

#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "saves/option_holders.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/store.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::menu {
namespace {

namespace sc = race::settings_copy;
namespace h = saves::holders;

// The volume targets' words: 0 a second setting written too, 4 the master volume, 6 a menu sound.
constexpr std::uint32_t second_word = 0, master_word = 4, menu_sound_word = 6;
constexpr std::uint8_t speech_start_mode = 2;

// A word of one of the option holders' records, read and written under its lock.
template <typename Record>
sc::Descriptor held_word(GuardedSlot<Record>& slot, std::uint32_t Record::*word) {
    return accessor_field([&slot, word] { return slot.read().*word; },
                          [&slot, word](std::uint32_t v) { (*slot.lock()).*word = v; });
}

sc::Descriptor sound_word(Owners& owners, std::int32_t SoundSettings::*word,
                          std::function<void(std::int32_t)> after = {}) {
    Flagged<SoundSettings>& settings = owners.sounds->settings;
    return accessor_field(
        [&settings, word] { return static_cast<std::uint32_t>(system::owner::read(settings, [&](const SoundSettings& s) { return s.*word; })); },
        [&settings, word, after = std::move(after)](std::uint32_t v) {
            system::owner::write(settings, [&](SoundSettings& s) { s.*word = static_cast<std::int32_t>(v); });
            if (after) after(static_cast<std::int32_t>(v));
        });
}

sc::Descriptor no_second() {
    return accessor_field([] { return 0u; }, [](std::uint32_t) {});
}

// The menu tune's volume made the new level, sent only when the tune plays at another.
void hear_menu_tune(Owners& owners, std::int32_t level) {
    sound::store::StoreContext tunes{*owners.audio, *owners.sounds, owners.system->window.quit,
                                     [&owners] {
                                         shell::LoopHandles handles = owners::loop_handles(owners);
                                         shell::follow_window(handles);
                                     },
                                     [&owners] { return system::milliseconds(owners.system->clock); }};
    sound::store::set_tune_volume(tunes, level);
}

sc::Descriptor options_word(MenuOwner& menus, std::size_t word) {
    return accessor_field([&menus, word] { return (*menus.options_store.read())[word]; },
                          [&menus, word](std::uint32_t v) { (*menus.options_store.write())[word] = v; });
}

OptionStep flip(sc::Descriptor target, OptionStepKind kind = OptionStepKind::Flip, bool up = false,
                sc::Descriptor second = no_second()) {
    OptionStep step;
    step.target = std::move(target);
    step.kind = kind;
    step.up = up;
    step.second = std::move(second);
    return step;
}

// The options store's words of the detail switches and the sound modes the advanced audio page
// shows (the channels first, then the surround mode).
constexpr std::size_t lens_flare_word = 4, reflections_word = 7, car_shadows_word = 8, headlights_word = 10;
constexpr std::size_t channels_word = 12, dolby_word = 13;

}  // namespace

namespace {

// Where each volume is kept: the option holders, where the options file reads and writes them.
sc::Descriptor volume_home(VolumeKind kind) {
    h::OptionHolders& held = h::option_holders();
    switch (kind) {
        case VolumeKind::General: return held_word(held.audio, &h::AudioSettings::general_volume);
        case VolumeKind::MenuMusic: return held_word(held.menus, &h::MenuStores::menu_music_volume);
        case VolumeKind::RaceMusic: return held_word(held.menus, &h::MenuStores::race_music_level);
        case VolumeKind::RaceEffects: return held_word(held.audio, &h::AudioSettings::race_effects_volume);
        case VolumeKind::MenuVoices: return held_word(held.menus, &h::MenuStores::menu_voices_volume);
        case VolumeKind::CodriverVoice: return held_word(held.audio, &h::AudioSettings::codriver_voice_volume);
        case VolumeKind::Engine: return held_word(held.audio, &h::AudioSettings::engine_volume);
        case VolumeKind::MenuEffects: return held_word(held.menus, &h::MenuStores::menu_effects_volume);
        case VolumeKind::Film: break;
    }
    return held_word(held.audio, &h::AudioSettings::film_volume);
}

}  // namespace

OptionStep volume_step_record(Owners& owners, VolumeKind kind, bool up) {
    OptionStep step;
    step.target = volume_home(kind);
    step.kind = OptionStepKind::Volume;
    step.up = up;
    step.second = no_second();
    step.volume = {second_word, 0};
    switch (kind) {
        case VolumeKind::General: step.volume = {master_word, 0}; break;
        case VolumeKind::MenuMusic:
            step.second = sound_word(owners, &SoundSettings::music_volume,
                                     [&owners](std::int32_t level) { hear_menu_tune(owners, level); });
            break;
        case VolumeKind::RaceMusic: step.second = sound_word(owners, &SoundSettings::race_music_volume); break;
        case VolumeKind::MenuVoices:
            step.second = accessor_field([] { return 0u; }, [&owners](std::uint32_t level) {
                audio::send_audio_command(*owners.audio, audio::stream_sample(sound::store::speech_preview_key,
                                                                              static_cast<std::int32_t>(level),
                                                                              speech_start_mode));
            });
            break;
        // A menu sound played with the kind's flags lets the new level be heard.
        case VolumeKind::RaceEffects: step.volume = {menu_sound_word, 128}; break;
        case VolumeKind::CodriverVoice: step.volume = {menu_sound_word, up ? 32u : 16u}; break;
        case VolumeKind::Engine: step.volume = {menu_sound_word, 64}; break;
        case VolumeKind::MenuEffects: step.volume = {menu_sound_word, 1}; break;
        case VolumeKind::Film: break;  // only kept
    }
    return step;
}

std::optional<OptionStep> switch_step_record(Owners& owners, OptionSwitchKind which) {
    gfx::ScreenModes& modes = owners.picture->gfx.modes;
    MenuOwner& menus = *owners.screens;
    const auto mode_word = [&modes](std::uint32_t gfx::ScreenModes::*word) {
        return accessor_field([&modes, word] { return modes.*word; }, [&modes, word](std::uint32_t v) { modes.*word = v; });
    };
    // The second switches of the pairs have no home of their own here: the first switch is the
    // one the page shows and the screen-mode choices read.
    switch (which) {
        case OptionSwitchKind::RaceMusicOn: return flip(sound_word(owners, &SoundSettings::race_music_on));
        case OptionSwitchKind::Mipmapping:
            return flip(mode_word(&gfx::ScreenModes::mipmapping), OptionStepKind::FlipPair, true);
        case OptionSwitchKind::Buffering:
            return flip(mode_word(&gfx::ScreenModes::kind_choice), OptionStepKind::FlipPair, true);
        case OptionSwitchKind::ScreenModeCard:
            return flip(mode_word(&gfx::ScreenModes::window_choice), OptionStepKind::FlipScreenCard);
        case OptionSwitchKind::LensFlare: return flip(options_word(menus, lens_flare_word), OptionStepKind::FlipPair);
        case OptionSwitchKind::Reflections: return flip(options_word(menus, reflections_word), OptionStepKind::FlipPair);
        case OptionSwitchKind::CarShadows: return flip(options_word(menus, car_shadows_word), OptionStepKind::FlipPair);
        case OptionSwitchKind::Headlights: return flip(options_word(menus, headlights_word), OptionStepKind::FlipPair);
        case OptionSwitchKind::Dolby: return flip(options_word(menus, dolby_word), OptionStepKind::FlipSound);
        case OptionSwitchKind::Channels: return flip(options_word(menus, channels_word), OptionStepKind::FlipSound);
        case OptionSwitchKind::SoundInBackground: {
            std::atomic<std::uint8_t>& flag = platform_sound::sound_in_background();
            return flip(accessor_field([&flag] { return std::uint32_t{flag.load()}; },
                                       [&flag](std::uint32_t v) { flag.store(static_cast<std::uint8_t>(v & 1)); }));
        }
        case OptionSwitchKind::StageRecordsSet:
        case OptionSwitchKind::StageRecordsAlt: break;
    }
    return std::nullopt;
}

namespace pages {

Status option_step(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    Owners& owners = screen.owners;
    if (action.id == ActionId::Volume)
        return apply_option_step(owners, volume_step_record(owners, static_cast<VolumeKind>(action.first), action.up()));
    if (action.id == ActionId::OptionSwitch) {
        if (const auto step = switch_step_record(owners, static_cast<OptionSwitchKind>(action.first)))
            return apply_option_step(owners, *step);
    }
    return ok();
}

}  // namespace pages

}  // namespace zelk::menu
