// The player details panel's one text line, printed at its fixed place.
#pragma once

#include <cstdint>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu {

inline constexpr std::int32_t details_line_x = 41, details_line_y = 443;

// The text id in typeface slot `slot` at (41, 443) on the menus' screen; the drawing's pen, or
// its error.
Result<gfx::DrawnText> print_details_line(Owners& owners, strings::TextId id, std::uint32_t slot);
// The same onto any text sink.
Result<gfx::DrawnText> print_details_line(const string_table::TextContext& texts, strings::TextId id,
                                          std::uint32_t slot, gfx::TextSink& sink);

}  // namespace zelk::menu
