// The screen-mode menu's choices: building the choice records from the listed modes, the
// monitor's modes, the common sizes, the custom size and the kept window size, and applying the
// player's choice (try the mode, adopt it as the race mode, re-open the menus).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view too_many_modes = "more screen modes than the choices' list holds";
inline constexpr std::string_view bad_listed_mode = "a listed mode's size or pixel kind key is not in its table";

// apply false: writes the choices; apply true: applies the owner's choice fields and gives
// whether the chosen mode was adopted.
Result<bool> screen_mode_choices(GfxOwner& owner, shell::WindowRecord& window, bool apply);
// Writes the choice records of the listed modes (the dword numbers of their mode words in the
// table) and the sizes offered around them; no list: nothing written, false.
Result<bool> fill_mode_choices(GfxOwner& owner, const std::optional<std::vector<std::uint32_t>>& listed);

}  // namespace zelk::gfx
