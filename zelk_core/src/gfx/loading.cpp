/*
 * Copies a rectangle of overlay pixels onto a picture and leaves the picture as it was wherever
 * the overlay has its transparent colour. All bounds are checked before the first write, so a
 * refused overlay changes nothing.
 */
#include "zelk/core/gfx/loading.hpp"

#include <algorithm>

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

Status lay_overlay(std::span<const std::uint8_t> overlay, std::span<std::uint8_t> destination,
                   const OverlayDescription& d) {
    if (overlay.size() < overlay_room || destination.size() < overlay_room) {
        return Error::bad_input("a picture buffer shorter than its room");
    }
    if (d.width == 0 || d.rows == 0) return Error::bad_input("an overlay of no width or height");
    const std::uint64_t row_bytes = std::uint64_t{d.width} * 4;
    // Needs the test above, as rows of 0 would wrap here.
    const std::uint64_t last = d.rows - 1;
    // The last row needs only its own pixels, not a full pitch: three rows of 10 pixels at a pitch
    // of 64 reach 2 * 64 + 40 = 168 bytes.
    if (std::uint64_t{d.overlay_pitch} * last + row_bytes > overlay_room ||
        row_bytes + last * d.destination_pitch > overlay_room) {
        return Error::bad_input("an overlay past its buffer or the picture's");
    }
    for (std::uint64_t i = 0; i < d.rows; ++i) {
        for (std::uint64_t j = 0; j < d.width; ++j) {
            const std::uint8_t* from = overlay.data() + i * d.overlay_pitch + 4 * j;
            const std::uint32_t word = load_colour(from);
            if (word != overlay_transparent) store_colour(destination.data() + i * d.destination_pitch + 4 * j, word);
        }
    }
    return ok();
}

}  // namespace zelk::gfx
