#include "game_data/setting_stepper.hpp"

#include <array>

#include "game_data/player_settings.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::player_settings {

namespace {

using enum VolumeEffect;
constexpr std::array<VolumeRule, 9> volume_rules{{
    {MasterVolume},         // General
    {ApplyWhenChanged},     // MenuMusic
    {SecondWord},           // RaceMusic
    {MenuSound, 128, 128},  // RaceEffects
    {SpeakAndWait},         // MenuVoices
    {MenuSound, 32, 16},    // CodriverVoice: its value in the menus' store
    {MenuSound, 64, 64},    // Engine: as the co-driver voice
    {MenuSound, 1, 1},      // MenuEffects
    {Nothing},              // Film: a process-wide value
}};
static_assert(volume_rules.size() == static_cast<std::size_t>(VolumeKind::Film) + 1);

// The front end's volume item previews: the menu music, speech, the menu sounds.
constexpr std::uint32_t preview_of(VolumeEffect effect) {
    return effect == ApplyWhenChanged ? 0 : effect == SpeakAndWait ? 1 : 2;
}

bool uses_second(SwitchRule rule) {
    return rule == SwitchRule::FlipBoth || rule == SwitchRule::FlipBothRebuild || rule == SwitchRule::FlipAndFollow;
}

}  // namespace

VolumeRule volume_rule(VolumeKind kind) { return volume_rules[static_cast<std::size_t>(kind)]; }

std::uint32_t step_volume_setting(sound::store::StoreContext& context, VolumeKind kind, bool up,
                                  const SettingPlace& place) {
    const VolumeRule rule = volume_rule(kind);
    switch (rule.effect) {
        case ApplyWhenChanged:
        case SpeakAndWait:
        case MenuSound: {
            const sound::store::VolumeItem item{[&] { return static_cast<std::int32_t>(place.read()); },
                                                [&](std::int32_t v) { place.write(static_cast<std::uint32_t>(v)); },
                                                preview_of(rule.effect), up ? rule.up_flags : rule.down_flags, up};
            sound::store::step_volume_item(context, item);
            return place.read();
        }
        case MasterVolume:
        case SecondWord:
        case Nothing: break;
    }
    const std::uint32_t value = step_volume(place.read(), up);
    place.write(value);
    if (rule.effect == SecondWord) place.write_second(value);
    if (rule.effect == MasterVolume) audio::send_audio_command(context.shared, audio::master_volume(static_cast<std::int32_t>(value)));
    return value;
}

std::uint32_t step_switch_setting(OptionSwitch which, const SettingPlace& place,
                                  const std::function<void(SwitchRule)>& switched) {
    const SwitchRule rule = switch_rule(which);
    const bool second = uses_second(rule);
    const SwitchPair next = change_switch(rule, {place.read(), second ? place.read_second() : 0});
    place.write(next.first);
    if (second) place.write_second(next.second);
    if (rule == SwitchRule::FlipBothRebuild || rule == SwitchRule::FlipAndApply) switched(rule);
    return next.first;
}

std::uint32_t step_counter_setting(std::uint32_t which, bool up, const SettingPlace& place) {
    const std::uint32_t value = step_stage_counter(which, place.read(), up);
    place.write(value);
    return value;
}

}  // namespace zelk::player_settings
