// The advanced options screen's items and values: the rows of the page shown labelled on items 2
// to 13 (the rest passed over without a text), the page switch's label, and each row's value
// text in the column at x 465 from line 190.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::screens::advanced_page {

inline constexpr std::int32_t first_value_line = 190;
inline constexpr std::uint32_t unknown_key_label = 8192;

// The label text of a row: a switch row's by its settings key (8192 for a key the page does not
// know), any other row's by its kind.
std::uint32_t row_label(const settings::AdvancedRow& row);

// The first page shows rows 0 to 5, the second rows 6 to 14.
Status set_advanced_items(menu::MenuOwner& menus, bool second_page);

// The renderer row's three renderers, each as the page's step counts them (1 OpenGL, 2 software,
// any other byte the GPU): the one edited, the one drawing now and the one last applied.
struct RendererRow {
    std::uint32_t edited = 0, running = 0, applied = 0;
};
std::string renderer_text(strings::LanguageOwner* language, const RendererRow& renderer);

// The value texts of the page's rows in order.
std::vector<std::string> value_texts(strings::LanguageOwner* language, const settings::Values& values,
                                     const RendererRow& renderer, bool second_page);
Status draw_values(DrawContext& context, const std::vector<std::string>& texts);

}  // namespace zelk::screens::advanced_page
