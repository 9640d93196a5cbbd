// The caption box under a menu: the highlighted item's caption from its captions' group, a box of
// glyph pieces as wide as the caption, and the caption in a colour that pulses from the moment
// the highlight last moved.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view highlight_outside_captions = "a highlighted item outside the lists of captions";
inline constexpr std::string_view caption_past_place = "a caption longer than its place";
inline constexpr std::string_view caption_too_narrow = "a caption too narrow for one middle piece";

// The caption's glyph table and the clock are the context's and `now` (milliseconds).
Status draw_highlighted_caption(DrawContext& context, menu::MenuOwner& menus, std::uint32_t now,
                                const gfx::PixelLayout& screen, std::uint32_t blend_mode);

}  // namespace zelk::screens
