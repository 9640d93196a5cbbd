/*
 * Resolves a pixel-layout handle and copies a piece of a picture buffer to a surface. The layout
 * is looked up once per piece; then each row is read as four-byte colours, converted into one
 * reused row buffer and written to the view.
 */
#include "gfx/scaling/copy_picture_area.hpp"

#include <climits>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/lent_block.hpp"

namespace zelk::gfx {

Result<PixelLayout> pixel_layout(const GfxOwner& owner, const shell::WindowRecord& window,
                                 std::uint32_t handle) {
    if (handle == screen_layout_handle) {
        session::borrow_for_reading(window.screen_flag);
        // The hold lasts until the returned layout has been built from the window's fields.
        session::ReadHold hold(window.screen_flag);
        return PixelLayout{static_cast<std::int32_t>(window.screen.layout_key), window.screen.masks};
    }
    // A handle below the base wraps to a large number here, so kind counts only after the test
    // below. 0xCD000102 gives kind 2.
    const std::uint32_t kind = handle - texture_layout_handle;
    if (handle < texture_layout_handle || kind >= owner.surface.texture_layouts.size()) {
        return Error::bad_input(std::string(no_such_layout));
    }
    return owner.surface.texture_layouts[kind].layout;
}

Status copy_picture_piece(GfxOwner& owner, const shell::WindowRecord& window, const PicturePiece& piece,
                          const SurfaceView* view) {
    if (piece.buffer == 0 || view == nullptr || view->pixel_handle == 0 || piece.width == 0 ||
        piece.height == 0) {
        return Error::bad_input("a piece of nothing, or no surface, format, piece or picture");
    }
    const PixelLayout layout = ZELK_TRY(pixel_layout(owner, window, view->pixel_handle));
    const bool sixteen_bits = view->bytes_per_pixel == 2;
    const std::size_t pixel_bytes = sixteen_bits ? 2 : 4;
    std::vector<std::uint8_t> row(std::size_t{piece.width} * pixel_bytes);
    // Computed in 64 bits so the check sees an overflow: 0x40000000 pixels of 4 bytes would wrap
    // to 0 in 32 bits.
    const std::uint64_t destination_x = std::uint64_t{piece.destination_x} * view->bytes_per_pixel;
    if (destination_x > UINT32_MAX) return Error::bad_input(std::string(pool::past_the_field));
    for (std::uint32_t i = 0; i < piece.height; ++i) {
        // With x 10, y 2 and a pitch of 3200, the first row starts at 40 + 6400 = 6440.
        const std::uint64_t offset =
            std::uint64_t{piece.x} * 4 + (std::uint64_t{piece.y} + i) * piece.source_pitch;
        // The source takes four bytes a pixel even when the surface takes two.
        const auto colours = ZELK_TRY(read_picture_buffer(
            owner, piece.buffer, static_cast<std::size_t>(offset), row.size() / pixel_bytes * 4));
        const RowRemainder remainder =
            ZELK_TRY(convert_pixel_row(colours, row, piece.width, layout, sixteen_bits));
        // A row without a remainder leaves the last stored one in place.
        if (remainder) owner.surface.known_layouts.remainder = *remainder;
        const std::uint64_t destination_row = std::uint64_t{piece.destination_row} + i;
        if (destination_row > UINT32_MAX) return Error::bad_input(std::string(row_past_surface));
        ZELK_TRY(write_surface_row(*view, static_cast<std::uint32_t>(destination_row),
                                   static_cast<std::uint32_t>(destination_x), row, "a surface's row"));
    }
    return ok();
}

}  // namespace zelk::gfx
