// The graphics options page's value column: which of its two item sets is in view (the other
// one's items passed over and blank), the first set's value texts, the frame limit's text and the
// anisotropic filtering and anti-aliasing values with their items enabled or dimmed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::graphics_page {

inline constexpr std::int32_t value_x = 465;
inline constexpr std::uint32_t value_typeface = 41;
inline constexpr std::int32_t first_line = 139;
inline constexpr std::int32_t line_step = 27;

// The menu's items for the set in view: the shown set's items on their rows with their texts, the
// other set's items and (with the second set) items 2..10 passed over without a text, item 15's
// and item 19's texts.
Status place_items(menu::MenuOwner& menus, bool second_set);

// The first set's eight value texts from the session's three graphics words and the options
// store's five.
using FirstSetIds = std::array<std::uint32_t, 8>;
FirstSetIds first_set_value_ids(const std::array<std::uint32_t, 3>& session_words,
                                const std::array<std::uint32_t, 5>& option_words);
// The eight values down the column from line 139, the screen mode text second.
Status draw_first_set_values(DrawContext& context, const FirstSetIds& ids, std::string_view screen_mode_text);

// What the second set's values are read from: the stored frame limit (0 the display's rate, 1 off,
// n + 2 for n a second), the display's refresh rate, the high frame rate switch, and the
// anisotropy and multisampling settings with the device's largest values.
struct GraphicsValues {
    std::uint32_t frame_limit = 0;
    double refresh_hz = 60.0;
    bool high_rate = false;
    std::uint32_t anisotropy = 1, device_anisotropy = 1;
    std::uint32_t samples = 1, device_samples = 1;
};
// The values in force now.
GraphicsValues graphics_values_now();

// The frame limit on line y: "off", the limit's rate, or the display's with the rate it gives in
// brackets; each rate through plain_buffer::fps_text.
Status draw_frame_limit_value(DrawContext& context, strings::LanguageOwner* language, const GraphicsValues& values,
                              std::int32_t y);
// Items 17 and 18 enabled or dimmed by their settings, and their values on lines 247 and 274.
Status draw_filter_values(DrawContext& context, menu::MenuOwner& menus, strings::LanguageOwner* language,
                          const GraphicsValues& values);

// The text of a value drawn in the column on line y, through the menus' shared text buffer.
Status draw_column_value(DrawContext& context, std::string_view text, std::int32_t y);

}  // namespace zelk::screens::graphics_page
