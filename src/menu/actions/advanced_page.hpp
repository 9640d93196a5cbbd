// The advanced page (loop `advanced_loop`): its rows are stepped freely in an edited copy of the
// page's values, and nothing takes effect until ApplyAdvanced carries out what differs from what
// was last applied: the running settings, the renderer and the switches kept in var\tov.cfg.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::menu {

// The edited values, the state first built from what is in effect when it is not loaded.
settings::Values parse_settings_text();

namespace pages {

// AdvancedStep, ApplyAdvanced and AdvancedTurnPage.
Status advanced_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// Before `advanced_loop` runs: the first page, and the state marked not loaded.
void reset_advanced_page(Owners& owners);

}  // namespace pages

}  // namespace zelk::menu
