// The menus' Volume action's descriptions, and the setting stepper that applies the descriptions
// of the Volume, OptionSwitch and StageCounter actions: it reads the value, steps it by the
// description's rule and applies the change.
#pragma once

#include <cstdint>
#include <functional>

#include "game_data/option_switches.hpp"
#include "sound/store.hpp"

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

// STAND-IN for the menus' setting stepper until the menu engine runs the actions: the value a
// stepped setting reads and writes, and its second (a switch's second switch, a volume's second
// word).
struct SettingPlace {
    std::function<std::uint32_t()> read;
    std::function<void(std::uint32_t)> write;
    std::function<std::uint32_t()> read_second;
    std::function<void(std::uint32_t)> write_second;
};

// Each gives the new value. A volume steps within 0..64 and is heard through the front end's
// volume items; a switch that rebuilds the screen-mode choices or that the options store applies
// calls `switched` with its rule after the change.
std::uint32_t step_volume_setting(sound::store::StoreContext& context, VolumeKind kind, bool up,
                                  const SettingPlace& place);
std::uint32_t step_switch_setting(OptionSwitch which, const SettingPlace& place,
                                  const std::function<void(SwitchRule)>& switched);
std::uint32_t step_counter_setting(std::uint32_t which, bool up, const SettingPlace& place);

}  // namespace zelk::player_settings
