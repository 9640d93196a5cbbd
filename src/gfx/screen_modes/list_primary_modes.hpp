// The two start-up steps of the screen modes: listing the modes this machine offers into the
// table, and fixing the first menu and race keys.
#pragma once

#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view no_room_for_modes = "more screen modes than the table has room for";
inline constexpr std::uint32_t no_screen_mode_code = 0x90201101;

// Lists each table size as a 32-bit window mode unless a listed mode covers it already; with
// the processor flag set, sets both surface words and marks the listed modes.
Status list_primary_modes(GfxOwner& owner, const shell::WindowRecord& window);
// Keeps stored menu and race keys that are listed (16-bit kinds made 32-bit), else takes the
// defaults; stores and logs them, then builds the choices.
Status choose_screen_modes(GfxOwner& owner, shell::WindowRecord& window);

}  // namespace zelk::gfx
