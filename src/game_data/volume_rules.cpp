#include "game_data/volume_rules.hpp"

#include <array>

#include "owners/access.hpp"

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
static_assert(volume_rules.size() == volume_kinds);

}  // namespace

VolumeRule volume_rule(VolumeKind kind) { return volume_rules[static_cast<std::size_t>(kind)]; }

std::int32_t SoundSettings::*volume_setting(VolumeKind kind) {
    static constexpr std::array<std::int32_t SoundSettings::*, volume_kinds> homes{
        &SoundSettings::general_volume,     &SoundSettings::menu_music_level,      &SoundSettings::race_music_level,
        &SoundSettings::race_effects_volume, &SoundSettings::menu_voices_volume,   &SoundSettings::codriver_voice_volume,
        &SoundSettings::engine_volume,      &SoundSettings::menu_effects_volume,   &SoundSettings::film_volume,
    };
    return homes[static_cast<std::size_t>(kind)];
}

std::uint32_t held_volume(Owners& owners, VolumeKind kind) {
    if (kind == VolumeKind::General) return owners.audio ? static_cast<std::uint32_t>(owners.audio->front_end_master_volume.load()) : 0;
    return static_cast<std::uint32_t>(
        system::owner::read(owners.sounds->settings, [kind](const SoundSettings& s) { return s.*volume_setting(kind); }));
}

void hold_volume(Owners& owners, VolumeKind kind, std::uint32_t value) {
    if (kind == VolumeKind::General) {
        if (owners.audio) owners.audio->front_end_master_volume.store(static_cast<std::int32_t>(value));
        // The options' general word mirrors the slider, so that the options file's
        // general_volume reads what the page shows (nothing reads it back as the level).
        system::owner::write(owners.sounds->settings, [value](SoundSettings& s) { s.general_volume = static_cast<std::int32_t>(value); });
        return;
    }
    system::owner::write(owners.sounds->settings, [kind, value](SoundSettings& s) { s.*volume_setting(kind) = static_cast<std::int32_t>(value); });
}

}  // namespace zelk::player_settings
