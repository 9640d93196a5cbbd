// The Volume and OptionSwitch actions: each names a setting in its home (the sound settings for
// the volumes, the graphics owner's screen-mode choices, the options store, the sound settings
// or a process-wide switch) and how it steps, as an option step record run by
// `apply_option_step`.
#pragma once

#include <cstdint>
#include <optional>

#include "menu/actions/option_step.hpp"
#include "menu/actions/perform_action.hpp"

namespace zelk::menu {

// Volume `kind` one up or down within 0..64, and where the new level goes: the master volume, a
// second word it is also written into (the menu tune's, heard at once; the race music's), a menu
// sound played with the kind's flags, or the co-driver's speech sample.
OptionStep volume_step_record(Owners& owners, VolumeKind kind, bool up);
// Switch `which` flipped by its rule; none for the best-times view's two switches, which have no
// home here yet.
std::optional<OptionStep> switch_step_record(Owners& owners, OptionSwitchKind which);

namespace pages {

// Volume and OptionSwitch; StageCounter does nothing yet (the counters have no home).
Status option_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace pages

}  // namespace zelk::menu
