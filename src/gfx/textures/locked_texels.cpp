/*
 * Reads single texels of a locked texture through session::read_surface_pixel. The constructor
 * takes down the lock's description and the layout table, and read lends the pixels and the colour
 * unpacking to the reader as two callbacks.
 */
#include "gfx/textures/locked_texels.hpp"

#include <cstring>

namespace zelk::gfx {

// Size, stride and handles are copied here, so build the object after the texture is locked and
// build a new one for another lock.
LockedTexels::LockedTexels(const GfxOwner& owner) : view_(surface_view_of(owner.surface.lock)) {
    const SurfaceLock& lock = owner.surface.lock;
    // Any depth other than 16 is described as 32 bits.
    surface_ = {lock.width, lock.height, lock.bits == 16 ? 16u : 32u, lock.stride, lock.pixels_handle, lock.pixel_handle};
    for (std::size_t k = 0; k < pool_.size(); ++k) {
        const PixelLayout& layout = owner.surface.texture_layouts[k].layout;
        // The pool entries are filled as raw bytes: 16 bytes of masks, then the four-byte form at
        // the code's offset. The unpack callback in read turns that code back into the form.
        std::memcpy(pool_[k].data(), layout.masks.data(), 16);
        std::memcpy(pool_[k].data() + session::pool_entry_code, &layout.form, 4);
    }
}

Result<std::uint32_t> LockedTexels::read(std::uint32_t x, std::uint32_t y) {
    // The view holds the locked pixels for as long as the reader lives.
    const session::LentLookup lent = [this](std::uint32_t, std::uint32_t offset, std::size_t count,
                                            std::string_view what) -> Result<session::LentPixels> {
        const SharedPixels pixels = ZELK_TRY(surface_bytes(view_, offset, count, what));
        return session::LentPixels{std::span(pixels->words.data(), pixels->words.size()), pixels->memory_length(),
                                   pixels->length};
    };
    const session::UnpackColour unpack = [](const session::PixelLayout& layout, std::uint32_t pixel) {
        return unpack_colour(PixelLayout{static_cast<std::int32_t>(layout.code), layout.masks}, pixel);
    };
    return session::read_surface_pixel(x, y, surface_, lent, screen_, pool_, unpack);
}

}  // namespace zelk::gfx
