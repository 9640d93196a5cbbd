// The effects' plain operands: the fan vertex table of the windscreen drops (384 vertices of 32
// bytes) read and written as f32 at any byte index. An access that would leave the 12,288 bytes is
// reported and ends the program; nothing is read or written then.
#pragma once

#include <cstddef>
#include <string_view>

#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::plain {

inline constexpr std::string_view operand_what = "effects::plain's operand";

// The f32 at bytes index .. index + 3, widened (the table borrowed for reading).
double read_f32(std::size_t index, InlineSection<marks::FanVertices>& buffer);
// The value rounded to f32 in the current mode and stored at bytes index .. index + 3.
void write_f32(InlineSection<marks::FanVertices>& buffer, std::size_t index, double value);

}  // namespace zelk::effects::plain
