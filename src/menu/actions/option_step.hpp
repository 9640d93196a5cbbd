// The option step record: one step of one setting, as the option pages and the players store's
// Volume, OptionSwitch and StageCounter actions describe it, carried out by `apply_option_step`.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "race/settings/field_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// 0 flip; 1 flip, then the second flipped (up) or set to the new value; 2 flip both, then the
// screen-mode choices rebuilt; 3 flip, then the sound quality applied; 4 a four-way cycle, then
// the sound quality applied; 5 a volume 0..64 then heard or sent; 6 a range low..high with wrap;
// 7 one down, or the second (a count) less one from 0.
enum class OptionStepKind : std::uint8_t { Flip, FlipPair, FlipScreenCard, FlipSound, SoundCycle, Volume, Range, CountDown };

// Where a stepped volume goes: word 6 plays menu sound `sound` at the new level; below 4 or 5 the
// value is written into `second` too; 4 or above 6 sends the master-volume command.
inline constexpr std::uint32_t volume_second_word = 0, volume_master_word = 4, volume_menu_sound_word = 6;
struct VolumeTarget {
    std::uint32_t word = volume_master_word;
    std::uint32_t sound = 0;
};
struct OptionStep {
    race::settings_copy::Descriptor target;
    OptionStepKind kind = OptionStepKind::Flip;
    bool up = false;
    std::uint32_t low = 0, high = 0;  // Range
    race::settings_copy::Descriptor second;
    VolumeTarget volume;
};

// Runs the step; errors are those of what it calls (the screen-mode choices, the sound modes).
Status apply_option_step(Owners& owners, const OptionStep& step);

// A descriptor over a getter and a setter of the owners' own (the option pages' settings that
// are not race words).
race::settings_copy::Descriptor accessor_field(std::function<std::uint32_t()> get, std::function<void(std::uint32_t)> set);

// The sound quality and its two mode words of the options store handed to the audio side, which
// chooses its device modes from them.
Status apply_sound_quality(Owners& owners);

}  // namespace zelk::menu
