// A QR symbol drawn into the locked frame picture with its four light modules of quiet zone, each
// module scale x scale pixels; a symbol that does not fit the screen whole is not drawn.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "zelk/core/saves/code/qr.hpp"

namespace zelk::save_code {

// The screen's size is the mode's (width x height); the picture's layout is the frame's lock.
void draw_qr_symbol(gfx::GfxOwner& frame, const saves::code::QrSymbol& symbol, std::uint32_t scale, std::int32_t x,
                    std::int32_t y, std::int32_t screen_width, std::int32_t screen_height);

}  // namespace zelk::save_code
