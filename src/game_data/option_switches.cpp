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
static_assert(rules.size() == static_cast<std::size_t>(OptionSwitch::SoundInBackground) + 1);

std::uint32_t flipped(std::uint32_t value) { return value == 0 ? 1 : 0; }

}  // namespace

SwitchRule switch_rule(OptionSwitch which) { return rules[static_cast<std::size_t>(which)]; }

SwitchPair change_switch(SwitchRule rule, SwitchPair now) {
    switch (rule) {
        case SwitchRule::FlipBoth:
        case SwitchRule::FlipBothRebuild: return {flipped(now.first), flipped(now.second)};
        case SwitchRule::FlipAndFollow: return {flipped(now.first), flipped(now.first)};
        case SwitchRule::Flip:
        case SwitchRule::FlipAndApply:
        case SwitchRule::ProcessFlag: return {flipped(now.first), now.second};
    }
    return now;
}

std::uint32_t step_stage_counter(std::uint32_t which, std::uint32_t value, bool up) {
    const std::uint32_t low = which == 0 ? 0 : 1, high = low + 5;
    if (up) return value >= high ? low : value + 1;
    return value <= low || value > high ? high : value - 1;
}

}  // namespace zelk::player_settings
