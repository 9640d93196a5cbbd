// The screen-mode menu's choices: building the choice records from the listed modes, and
// applying the player's choice (try the mode, adopt it as the race mode, re-open the menus).
#pragma once

#include "gfx/owner.hpp"
#include "shell/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// apply false: writes the choices; apply true: applies the owner's choice fields and gives
// whether the chosen mode was adopted.
Result<bool> screen_mode_choices(GfxOwner& owner, shell::WindowRecord& window, bool apply);

}  // namespace zelk::gfx
