// The car figures screen's four pages of a car's description: page 0 its long
// description, pages 1 to 3 its figures under their labels, in the player's units.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view figures_page_past_four = "a page past the four";
inline constexpr std::string_view figures_text_past_buffer = "a text past its buffer";

// The 30 words of a car description.
using CarDescription = std::array<std::uint32_t, 30>;

Status draw_figures_page(DrawContext& context, std::uint32_t page, const CarDescription& words, std::uint32_t unit,
                      std::uint32_t language);

}  // namespace zelk::screens
