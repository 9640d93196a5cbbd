/*
 * Widens decoded bytes into 32-bit colours inside the owner's picture buffer, which is both source
 * and target. describe_png_picture must run before expand_palette_pixels, which takes its colours
 * from the palette stored there. Both expanders go through expand_pixels, which makes the checks
 * and holds the buffer while the lambda works.
 */
#include "gfx/pictures/decode_png.hpp"

#include <limits>

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

void describe_png_picture(GfxOwner& owner, std::uint32_t width, std::uint32_t height, const RawPalette& palette) {
    owner.picture = {width, height, 32, width * 4, owner.picture_buffer, 0};
    owner.palette = palette_colours(palette);
}

namespace {
template <typename Expand>
Status expand_pixels(GfxOwner& owner, std::uint32_t width, std::uint32_t height, Expand&& expand) {
    if (owner.picture_buffer == 0) return Error::bad_input(std::string(no_picture_buffer));
    // Multiplied in 64 bits: in 32 bits 65,537 x 65,536 would wrap to 65,536 and pass the limit
    // below.
    const std::uint64_t count = std::uint64_t{width} * height;
    if (count == 0 || count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return Error::bad_input("a picture of no pixels, or of too many");
    }
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
    // The room is for the widened picture: 2 x 2 pixels need 16 bytes, though their RGB bytes fill
    // 12.
    if (held.bytes().size() < count * 4) return Error::bad_input("a picture buffer shorter than its dwords");
    expand(held.for_writing(), static_cast<std::size_t>(count));
    return ok();
}
}  // namespace

Status expand_rgb_pixels(GfxOwner& owner, std::uint32_t width, std::uint32_t height) {
    return expand_pixels(owner, width, height, [](std::span<std::uint8_t> bytes, std::size_t count) {
        expand_rgb_bytes(bytes, count);
    });
}

Status expand_palette_pixels(GfxOwner& owner, std::uint32_t width, std::uint32_t height) {
    const PaletteColours palette = owner.palette;
    return expand_pixels(owner, width, height, [&](std::span<std::uint8_t> bytes, std::size_t count) {
        expand_palette_bytes(bytes, count, palette);
    });
}

}  // namespace zelk::gfx
