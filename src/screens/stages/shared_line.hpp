// A text drawn through the menus' shared text buffer onto a drawing context's sink: the text and
// its NUL are put into the buffer ("a text past its buffer" from 256 bytes on) and drawn from there.
#pragma once

#include <cstdint>
#include <string_view>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

Status print_through_shared(DrawContext& context, std::uint32_t typeface, std::string_view text, std::int32_t x,
                            std::int32_t y);

}  // namespace zelk::screens
