/*
 * Writes one pixel into a locked surface and returns the packed value. The colour goes through the
 * layout of the surface's pixel handle, x and y become a byte offset, and the bytes reach the
 * pixels found by handle in the locked pixels' registry. The order of the checks decides which
 * refusal a caller sees when several apply.
 */
#include "zelk/platform/pool/surface_pixel.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "zelk/base/memory/lent_block.hpp"

namespace zelk::pool {
namespace {

Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

}  // namespace

Result<std::uint32_t> write_surface_pixel(std::uint32_t colour, std::int32_t x, std::int32_t y,
                                          const gfx::SurfaceLock& lock, std::uint32_t& remainder,
                                          const LayoutOfHandle& layout_of) {
    if (colour != 0 && lock.pixel_handle == 0) return refusal(no_surface_format);
    if (lock.picture_buffer_flag != 0) return refusal(screen_only_surface);
    if (lock.pixels_handle == 0) return refusal(no_surface);

    std::uint32_t pixel = 0;
    // Colour 0 is written as pixel 0 without a layout, which is why it needs no pixel handle;
    // remainder is then left alone.
    if (colour != 0) {
        const gfx::PixelLayout layout = ZELK_TRY(layout_of(lock.pixel_handle));
        const gfx::PackedColour packed = gfx::pack_colour_with_remainder(layout, colour);
        pixel = packed.pixel;
        if (packed.bit_form) remainder = packed.remainder;
    }

    // The cast covers negative rows as well: -1 becomes 4294967295, which no height exceeds.
    if (static_cast<std::uint32_t>(y) >= lock.height) return refusal(row_past_last);
    // With 16 bits and a pitch of 16, x 3 and y 2 give 3 * 2 + 2 * 16 = 38.
    const std::uint32_t bytes = lock.bits == 16 ? 2 : 4;
    const std::uint32_t offset =
        static_cast<std::uint32_t>(x) * bytes + static_cast<std::uint32_t>(y) * lock.pitch;  // wraps

    // Held for the write, so pixels released meanwhile keep their block until it ends.
    const gfx::SharedPixels locked = gfx::find_locked_pixels(lock.pixels_handle);
    if (!locked) return refusal(locked_without_pixels);
    // The surface may describe more bytes than the pixels have, so the smaller size bounds the
    // write. The product is made in 64 bits and cannot wrap.
    const std::uint64_t view =
        std::min(std::uint64_t{lock.height} * lock.pitch, std::uint64_t{locked->length});
    ZELK_TRY(check_lent_field(view, offset, bytes, surface_pixel_field));
    ZELK_TRY(check_lent_range(*locked, offset, bytes, surface_pixel_field));
    std::array<std::uint8_t, 4> little{};
    gfx::store_colour(little.data(), pixel);
    ZELK_TRY(store_lent_bytes(*locked, offset, std::span(little).first(bytes)));
    return pixel;
}

}  // namespace zelk::pool
