// The menus' option switches: the rule by which each is changed when its action runs. The menus'
// setting stepper reads the values, changes them by these rules and applies what follows (the
// screen-mode choices rebuilt, the options store applied).
#pragma once

#include <cstdint>

namespace zelk::player_settings {

enum class OptionSwitch : std::uint8_t {
    RaceMusicOn, StageRecordsSet, StageRecordsAlt, Mipmapping, Buffering, ScreenModeCard, LensFlare,
    Reflections, CarShadows, Headlights, Dolby, Channels, SoundInBackground,
};

enum class SwitchRule : std::uint8_t {
    Flip,              // the switch flipped
    FlipBoth,          // the switch and its second switch flipped
    FlipBothRebuild,   // both flipped, then the screen-mode choices rebuilt
    FlipAndFollow,     // the switch flipped, its second switch set to the new value
    FlipAndApply,      // the switch flipped, then the options store applies it
    ProcessFlag,       // a process-wide flag flipped at once; the action gives its new value
};
SwitchRule switch_rule(OptionSwitch which);

}  // namespace zelk::player_settings
