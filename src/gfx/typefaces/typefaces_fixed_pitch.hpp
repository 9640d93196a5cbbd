// Drawing an eight-character time text (minutes, a colon, seconds, a full stop, hundredths)
// with each character at a fixed column of its own.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/typefaces/typefaces_layout.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::gfx {

inline constexpr std::array<std::int32_t, 8> fixed_pitch_columns{-100, -87, -77, -67, -54, -44, -34, -21};
inline constexpr std::string_view fixed_pitch_name = "a fixed-pitch text";

// Draws byte i of the buffer at (x + column i, y) with a copy of slot n, each character as a
// text of its own (the buffer's bytes 64 and 65 hold it while it is drawn); the copy goes back
// into the slot when it changed and the sink keeps typefaces.
Status draw_fixed_pitch_text(std::uint32_t slot, PlainBuffer<256>& buffer, std::int32_t x, std::int32_t y,
                             TextSink& sink);

}  // namespace zelk::gfx
