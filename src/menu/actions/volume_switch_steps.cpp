#include "menu/actions/volume_switch_steps.hpp"

#include <array>

#include "saves/paired_switches.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/requests.hpp"
#include "sound/store.hpp"
#include "game_data/volume_rules.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::menu {
namespace {

namespace sc = race::settings_copy;

constexpr std::uint8_t speech_start_mode = 2;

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

// The window's events taken while a wait for the audio thread lasts.
std::function<void()> window_follower(Owners& owners) {
    return [&owners] {
        shell::LoopHandles handles = owners::loop_handles(owners);
        shell::follow_window(handles);
    };
}

// The menu tune's volume made the new level, sent only when the tune plays at another.
void hear_menu_tune(Owners& owners, std::int32_t level) {
    sound::store::StoreContext tunes{*owners.audio, *owners.sounds, owners.system->window.quit, window_follower(owners),
                                     [&owners] { return system::milliseconds(owners.system->clock); }};
    sound::store::set_tune_volume(tunes, level);
}

// The speech sample at the new level, then a wait until the audio thread has played what it was
// sent, the window's events taken meanwhile.
void speak_at(Owners& owners, std::uint32_t level) {
    audio::send_audio_command(*owners.audio, audio::stream_sample(sound::store::speech_preview_key,
                                                                  static_cast<std::int32_t>(level), speech_start_mode));
    sound::drain_wait(*owners.audio, owners.system->window.quit, window_follower(owners));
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

// The options store's words of the sound modes the advanced audio page shows (the channels
// first, then the surround mode).
constexpr std::size_t channels_word = 12, dolby_word = 13;

}  // namespace

namespace {

// Where each volume is kept: the general volume in the audio owner, the others in the sound
// settings, where the options file reads and writes them.
sc::Descriptor volume_home(Owners& owners, VolumeKind kind) {
    const auto which = static_cast<player_settings::VolumeKind>(kind);
    return accessor_field([&owners, which] { return player_settings::held_volume(owners, which); },
                          [&owners, which](std::uint32_t v) { player_settings::hold_volume(owners, which, v); });
}

}  // namespace

OptionStep volume_step_record(Owners& owners, VolumeKind kind, bool up) {
    using player_settings::VolumeEffect;
    OptionStep step;
    step.target = volume_home(owners, kind);
    step.kind = OptionStepKind::Volume;
    step.up = up;
    step.second = no_second();
    step.volume = {volume_second_word, 0};
    const player_settings::VolumeRule rule = player_settings::volume_rule(static_cast<player_settings::VolumeKind>(kind));
    switch (rule.effect) {
        case VolumeEffect::MasterVolume: step.volume = {volume_master_word, 0}; break;
        // The menu music: the menu tune's volume word, heard at once.
        case VolumeEffect::ApplyWhenChanged:
            step.second = sound_word(owners, &SoundSettings::music_volume,
                                     [&owners](std::int32_t level) { hear_menu_tune(owners, level); });
            break;
        // The race music: its second word of the sound settings.
        case VolumeEffect::SecondWord: step.second = sound_word(owners, &SoundSettings::race_music_volume); break;
        case VolumeEffect::MenuSound: step.volume = {volume_menu_sound_word, up ? rule.up_flags : rule.down_flags}; break;
        case VolumeEffect::SpeakAndWait:
            step.second = accessor_field([] { return 0u; }, [&owners](std::uint32_t level) { speak_at(owners, level); });
            break;
        case VolumeEffect::Nothing: break;
    }
    return step;
}

namespace {

// A word of the best-times view's choice (the page's stage set, table kind, rally and stage), which
// its table and its items are drawn from.
using BestTimesChoice = ChampStore::BestTimesChoice;
template <typename Word>
sc::Descriptor best_times_word(MenuOwner& menus, Word BestTimesChoice::*word) {
    return accessor_field([&menus, word] { return static_cast<std::uint32_t>(menus.champ_store.read()->best_times_choice.*word); },
                          [&menus, word](std::uint32_t v) { menus.champ_store.write()->best_times_choice.*word = static_cast<Word>(v); });
}

// Where each switch is kept; the best-times view's two switches are its choice's stage set and
// table kind. The detail switches' first switches are the options store's words the pages show.
std::optional<sc::Descriptor> switch_home(Owners& owners, OptionSwitchKind which) {
    gfx::ScreenModes& modes = owners.picture->gfx.modes;
    MenuOwner& menus = *owners.screens;
    const auto mode_word = [&modes](std::uint32_t gfx::ScreenModes::*word) {
        return accessor_field([&modes, word] { return modes.*word; }, [&modes, word](std::uint32_t v) { modes.*word = v; });
    };
    switch (which) {
        case OptionSwitchKind::RaceMusicOn: return sound_word(owners, &SoundSettings::race_music_on);
        case OptionSwitchKind::Mipmapping: return mode_word(&gfx::ScreenModes::mipmapping);
        case OptionSwitchKind::Buffering: return mode_word(&gfx::ScreenModes::kind_choice);
        case OptionSwitchKind::ScreenModeCard: return mode_word(&gfx::ScreenModes::window_choice);
        case OptionSwitchKind::LensFlare:
        case OptionSwitchKind::Reflections:
        case OptionSwitchKind::CarShadows:
        case OptionSwitchKind::Headlights: return options_word(menus, saves::paired_switch(which)->options_word);
        case OptionSwitchKind::Dolby: return options_word(menus, dolby_word);
        case OptionSwitchKind::Channels: return options_word(menus, channels_word);
        case OptionSwitchKind::SoundInBackground: {
            std::atomic<std::uint8_t>& flag = platform_sound::sound_in_background();
            return accessor_field([&flag] { return std::uint32_t{flag.load()}; },
                                  [&flag](std::uint32_t v) { flag.store(static_cast<std::uint8_t>(v & 1)); });
        }
        case OptionSwitchKind::StageRecordsSet: return best_times_word(menus, &BestTimesChoice::group);
        case OptionSwitchKind::StageRecordsAlt: return best_times_word(menus, &BestTimesChoice::second_set);
    }
    return std::nullopt;
}

// The best-times view's two counters: the rally (the stage list's entries 0 to 5) and the stage
// within it (its stage numbers 1 to 6), each stepped with wrap.
OptionStep stage_counter_step(Owners& owners, StageCounterKind which, bool up) {
    OptionStep step;
    step.kind = OptionStepKind::Range;
    step.up = up;
    const bool group = which == StageCounterKind::Group;
    step.target = group ? best_times_word(*owners.screens, &BestTimesChoice::stage)
                        : best_times_word(*owners.screens, &BestTimesChoice::number);
    step.low = group ? 0 : 1;
    step.high = step.low + 5;
    step.second = no_second();
    return step;
}

}  // namespace

std::optional<OptionStep> switch_step_record(Owners& owners, OptionSwitchKind which) {
    using player_settings::SwitchRule;
    std::optional<sc::Descriptor> home = switch_home(owners, which);
    if (!home) return std::nullopt;
    switch (player_settings::switch_rule(static_cast<player_settings::OptionSwitch>(which))) {
        case SwitchRule::FlipBoth: return flip(std::move(*home), OptionStepKind::FlipPair, true);
        case SwitchRule::FlipBothRebuild: return flip(std::move(*home), OptionStepKind::FlipScreenCard);
        // The second switch, the front end's word the race takes, follows the first.
        case SwitchRule::FlipAndFollow: {
            const std::optional<saves::PairedSwitch> pair = saves::paired_switch(which);
            if (!pair) break;
            return flip(std::move(*home), OptionStepKind::FlipPair, false, sc::option_switch(pair->front));
        }
        case SwitchRule::FlipAndApply: return flip(std::move(*home), OptionStepKind::FlipSound);
        case SwitchRule::Flip:
        case SwitchRule::ProcessFlag: break;
    }
    return flip(std::move(*home));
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
    if (action.id == ActionId::StageCounter)
        return apply_option_step(owners, stage_counter_step(owners, static_cast<StageCounterKind>(action.first), action.up()));
    return ok();
}

}  // namespace pages

}  // namespace zelk::menu
