// What the best-times and best-scores pages draw a row with: a text put into the menus' shared
// text buffer and drawn from there, a time in fixed pitch, a driver's flag and a car's badge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::screens {

inline constexpr std::string_view text_past_buffer = "a text past its buffer";

// The flag glyph of a nationality and the badge glyph of a car (cars 24 and 25 exchanged).
std::uint32_t flag_glyph(std::uint32_t nationality);
std::uint32_t badge_glyph(std::uint32_t car);

// The text (and its NUL) into the shared text buffer, drawn from there in the typeface slot;
// gives where the pen ended.
Result<gfx::DrawnText> print_shared(DrawContext& context, std::uint32_t slot, std::string_view text, std::int32_t x,
                                    std::int32_t y);
// The same drawn with a typeface record of the caller's own (no slot: nothing is stored back).
Result<gfx::DrawnText> print_shared_with(DrawContext& context, gfx::Typeface face, std::string_view text,
                                         std::int32_t x, std::int32_t y);
// A time text into the shared text buffer (256 bytes or more: "a text past its buffer"), drawn in
// fixed pitch in the typeface slot.
Status print_fixed_time(DrawContext& context, std::uint32_t slot, std::string_view text, std::int32_t x, std::int32_t y);

// Whether the table holds its value, looked at under its lock: a step of this thread already
// inside the table is refused ("a table reached again inside its own step"), an absent value
// gives `absent`.
Status table_loaded(saves::TypedTable& table, std::string_view absent);

// A name's bytes: up to the first NUL of the field, none without one or when longer than 64.
bool name_of_field(const std::uint8_t* field, std::size_t room, std::string& name);

}  // namespace zelk::screens
