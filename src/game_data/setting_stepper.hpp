// The menus' Volume action's descriptions: how each volume's new level is applied. The Volume
// action's option step records are built from them (`menu::volume_step_record`).
#pragma once

#include <cstdint>

#include "game_data/option_switches.hpp"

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

}  // namespace zelk::player_settings
