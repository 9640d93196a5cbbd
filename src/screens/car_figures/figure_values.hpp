// A car's figures as the car figures pages write them: power, torque, lengths and weight
// in the player's units (0 imperial, 1 metric) with their unit labels, a figure with the revs it
// is reached at, the pages' label and footer printers, and the three texts the special car shows
// in place of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/menu_items/draw_context.hpp"
#include "screens/value_texts.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

enum class FigureKind : std::uint8_t { Power = 0, Torque = 1, Length = 2, Weight = 3 };

inline constexpr std::uint32_t no_value_text = 1400;
inline constexpr std::uint32_t revs_label_text = 1369;
inline constexpr std::string_view figures_text_what = "screens::game_screen: a string";

// The figure's text: text 1400 alone for a value of 0 or a length with bits 8..15 all set, else
// the number in the unit and its label's text; a unit other than 0 or 1 is refused.
Result<std::string> figures_value_text(DrawContext& context, std::uint32_t unit, std::uint32_t value, FigureKind kind);
// The same, then "@", the revs and text 1369 when both the value and the revs are not 0.
Result<std::string> figures_value_at_revs(DrawContext& context, std::uint32_t unit, std::uint32_t value,
                                       std::uint32_t revs, FigureKind kind);

// The id's text; a text that cannot be had ends the program ("screens::game_screen: a string").
std::string figures_text(DrawContext& context, std::uint32_t id);

// Text id `id` at (x, y) in typeface 16 (a label, plain 0) or 15 (a value, plain 1).
Status print_figures_id(DrawContext& context, std::uint32_t id, std::uint32_t plain, std::int32_t x, std::int32_t y);
// Text id `id` in typeface 1 at (x, 486).
Status print_footer_id(DrawContext& context, std::uint32_t id, std::int32_t x);

// The text ids of a car's engine line, second chassis line and long description: its own words 4,
// 13 and 28, or the made texts 4154, 4157 and 4159 for the car numbered 33 in language 3.
struct FigureOwnTexts {
    std::uint32_t engine = 0, chassis = 0, description = 0;
};
inline constexpr std::uint32_t special_car_number = 33;
inline constexpr std::uint32_t special_car_language = 3;
FigureOwnTexts figures_own_texts(const std::array<std::uint32_t, 30>& words, std::uint32_t language);

}  // namespace zelk::screens
