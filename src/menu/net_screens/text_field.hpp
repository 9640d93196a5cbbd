// A network screen's value line (with the edit mark while its row is being edited), the line put
// into the text owner's buffer, and a 64-byte text cell copied into another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

inline constexpr strings::TextId edit_mark_text = 4;
inline constexpr strings::TextId empty_field_text = 366;
inline constexpr std::string_view text_line_refusal = "a text line";

// The text and a NUL at the start of the 1,024-byte text buffer; gives the text with its NUL.
Result<std::string> put_text_line(net::ScreenPort& port, std::string text);

// Prints the row's value at (400, y) with slot 24; gives y + 30.
Result<std::int32_t> draw_text_field(NetScreen& screen, std::string_view text, std::uint32_t row, std::int32_t y);

// The source's 64 bytes (a plain buffer or an edit's saved text) into the destination.
Status copy_text_field(PlainBuffer<64>& destination, InlineSection<std::array<std::uint8_t, 64>>& source);

}  // namespace zelk::menu::net_screens
