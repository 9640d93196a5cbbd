// The menus' option switches and the event set-up's two stage counters: how each is changed when
// its action runs. The menus' setting stepper reads the values, changes them by these rules and
// applies what follows (the screen-mode choices rebuilt, the options store applied).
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

// A switch and its second switch as the rule leaves them (a flip turns 0 into 1 and the rest
// into 0).
struct SwitchPair {
    std::uint32_t first = 0, second = 0;
    friend bool operator==(const SwitchPair&, const SwitchPair&) = default;
};
SwitchPair change_switch(SwitchRule rule, SwitchPair now);

// Stage counter 0 runs 0 to 5 and counter 1 runs 1 to 6; a step past one end comes in at the
// other.
std::uint32_t step_stage_counter(std::uint32_t which, std::uint32_t value, bool up);

}  // namespace zelk::player_settings
