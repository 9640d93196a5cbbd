// The graphics and sound pages' actions: screen mode, texture setting, frame limit, render scale,
// anisotropy, multisampling, sharp scaling, HUD box, window mode and sound quality stepped
// through their fixed choices, the graphics page turned, and the chosen screen mode applied.
#pragma once

#include <cstdint>
#include <span>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu {

// The options store's texture setting (0..2).
inline constexpr std::size_t texture_setting_word = 9;

// One step through a list of choices: the value placed on the list by the largest choice not
// above it (below the first counts as the first), then one choice up or down without wrap.
std::uint32_t step_through_choices(std::span<const std::uint32_t> choices, std::uint32_t value, bool up);
// The same for a setting the renderer limits to `most`: nothing changes when `most` is 1 or
// less; up stops at the last choice not above `most`.
std::uint32_t step_limited_choice(std::span<const std::uint32_t> choices, std::uint32_t value, std::uint32_t most,
                                  bool up);

namespace pages {

Status option_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The graphics page bit cleared (before and after `visual_options_loop`).
void reset_graphics_page(Owners& owners);

}  // namespace pages

}  // namespace zelk::menu
