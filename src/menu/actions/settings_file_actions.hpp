// The visual page's rain-and-snow switch, kept in var\tov.cfg as "noprecipitation", and the
// advanced page's question that deletes all saved data.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu {

// Whether rain and snow are shown: the key's value is 0 (or the key has no reader).
bool rain_and_snow_on();

namespace pages {

// ToggleRainAndSnow and DeleteSavedData.
Status settings_file_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace pages

}  // namespace zelk::menu
