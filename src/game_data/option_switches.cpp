/*
 * Holds the table behind switch_rule: a switch's own number picks its rule, with no bounds check.
 */
#include "game_data/option_switches.hpp"

#include <array>

namespace zelk::player_settings {

namespace {

constexpr std::array<SwitchRule, 13> rules{
    SwitchRule::Flip,          SwitchRule::Flip,          SwitchRule::Flip,          SwitchRule::FlipBoth,
    SwitchRule::FlipBoth,      SwitchRule::FlipBothRebuild, SwitchRule::FlipAndFollow, SwitchRule::FlipAndFollow,
    SwitchRule::FlipAndFollow, SwitchRule::FlipAndFollow, SwitchRule::FlipAndApply,  SwitchRule::FlipAndApply,
    SwitchRule::ProcessFlag,
};
// Catches a switch added before SoundInBackground without a rule; a mere reordering still
// compiles, so both lists must keep one order.
static_assert(rules.size() == static_cast<std::size_t>(OptionSwitch::SoundInBackground) + 1);

}  // namespace

SwitchRule switch_rule(OptionSwitch which) { return rules[static_cast<std::size_t>(which)]; }

}  // namespace zelk::player_settings
