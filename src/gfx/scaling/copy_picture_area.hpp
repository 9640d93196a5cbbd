// The pixel layout a pixel-layout handle names, and copying a rectangle of a picture buffer
// onto a locked surface in the surface's layout.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// 0xCD000000: the open screen's layout; 0xCD000100 | k (k 0..4): texture kind k's.
Result<PixelLayout> pixel_layout(const GfxOwner& owner, const shell::WindowRecord& window,
                                 std::uint32_t handle);

struct PicturePiece {
    std::uint32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t destination_x = 0;
    std::uint32_t destination_row = 0;
    std::uint32_t buffer = 0;        // picture buffer 1..3
    std::uint32_t source_pitch = 0;  // bytes from one picture row to the next
};

// Row by row: reads the piece's colours, converts them to the view's layout and writes them at
// the destination. The first refusal ends the copy; rows written so far stay.
Status copy_picture_piece(GfxOwner& owner, const shell::WindowRecord& window, const PicturePiece& piece,
                          const SurfaceView* view);

}  // namespace zelk::gfx
