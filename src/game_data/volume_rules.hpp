// The menus' Volume action's descriptions: where each volume is kept and how its new level is
// applied. The Volume action's option step records are built from them
// (`menu::volume_step_record`).
#pragma once

#include <cstdint>

#include "game_data/option_switches.hpp"
#include "owners/owners.hpp"

namespace zelk::player_settings {

enum class VolumeKind : std::uint8_t {
    General, MenuMusic, RaceMusic, RaceEffects, MenuVoices, CodriverVoice, Engine, MenuEffects, Film,
};

// How a stepped volume is applied.
enum class VolumeEffect : std::uint8_t {
    MasterVolume,      // a master-volume audio command
    ApplyWhenChanged,  // written into the sound settings; applied when it differs from the value in force
    SecondWord,        // written into its second word too
    MenuSound,         // a menu sound played with the rule's flags
    SpeakAndWait,      // a speech sample at the new volume, then a wait until the audio queue is empty
    Nothing,
};

struct VolumeRule {
    VolumeEffect effect = VolumeEffect::Nothing;
    std::uint8_t up_flags = 0, down_flags = 0;  // the menu sound's flags
    friend bool operator==(const VolumeRule&, const VolumeRule&) = default;
};
VolumeRule volume_rule(VolumeKind kind);
inline constexpr std::size_t volume_kinds = static_cast<std::size_t>(VolumeKind::Film) + 1;
// The sound settings' word volume `kind` is kept in; for the general volume a word the options
// keep beside the master volume, which is not the slider's home (held_volume) but follows its steps.
std::int32_t SoundSettings::*volume_setting(VolumeKind kind);
// Volume `kind` where the sound page reads and steps it: the general volume is the front end's
// master volume (the audio owner's word, copied from the master volume as the front end starts,
// which each step sends on as the master volume), every other its word of the sound settings.
std::uint32_t held_volume(Owners& owners, VolumeKind kind);
void hold_volume(Owners& owners, VolumeKind kind, std::uint32_t value);

}  // namespace zelk::player_settings
