/*
 * Copies one pool texture into another on the processor by way of two plain byte buffers. Both
 * textures are locked first, the source rows are gathered into one block, the texels are converted
 * from layout to layout, and the result is written out row by row. Both locks pass through the
 * store's single lock record, so the first must be copied out before the second is taken.
 */
#include "hud/textures/mirror_texels.hpp"

#include <cstring>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "hud/textures/texture_hold.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/memory/surface_pixels.hpp"

namespace zelk::race {

void copy_surface_texels(const TexelCopy& c) {
    const std::size_t size = c.dest_16 ? 2 : 4;
    for (std::uint32_t y = 0; y < c.height; ++y)
        for (std::uint32_t x = 0; x < c.width; ++x) {
            // Source texels take 4 bytes whatever the target's size: with a pitch of 1024, texel
            // (3, 2) starts at 2 * 1024 + 12 = 2060.
            const std::size_t from = std::size_t{y} * c.source_pitch + 4 * std::size_t{x};
            if (from + 4 > c.source_bytes.size()) gfx::refuse_surface_pixel(session::past_lent_block);
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, c.source_bytes.data() + from, 4);
            const std::uint32_t colour = gfx::unpack_colour(c.source, pixel) | 0xFF000000u;
            const std::uint32_t packed = gfx::pack_colour(c.dest, colour);
            const std::size_t to = std::size_t{y} * c.dest_pitch + size * std::size_t{x};
            if (to + size > c.dest_bytes.size()) gfx::refuse_surface_pixel(session::past_lent_block);
            // The first `size` bytes of the packed word are stored, which on a little-endian
            // processor are its low ones.
            std::memcpy(c.dest_bytes.data() + to, &packed, size);
        }
}

namespace {

const gfx::PixelLayout& layout_of(const gfx::GfxOwner& store, std::uint32_t texture) {
    const std::uint32_t format = store.textures.system.textures[texture].format - gfx::texture_kind_base;
    // The remainder keeps the index inside the layout table for every format value.
    return store.surface.texture_layouts[format % store.surface.texture_layouts.size()].layout;
}

}  // namespace

Status mirror_into_texture(gfx::GfxOwner& store, std::uint32_t picture, std::uint32_t texture) {
    if (!ZELK_TRY(draw_calls::texture_store::lock_texture(store, picture))) return ok();
    const TextureHold picture_hold(store, picture);
    // Taken as a copy, since the next lock_texture call fills the same record; a reference would
    // describe the target texture from then on.
    const gfx::SurfaceLock source = store.surface.lock;
    const gfx::SurfaceView source_view = gfx::surface_view_of(source);
    const gfx::PixelLayout source_layout = layout_of(store, picture);
    if (!ZELK_TRY(draw_calls::texture_store::lock_texture(store, texture))) return ok();
    const TextureHold texture_hold(store, texture);
    const gfx::SurfaceLock dest = store.surface.lock;
    const std::uint32_t size = dest.bytes_per_pixel == 2 ? 2 : 4;
    const std::uint32_t row = source.width * 4;
    std::vector<std::uint8_t> from;
    for (std::uint32_t y = 0; y < dest.height; ++y) {
        const auto bytes = ZELK_TRY(gfx::read_surface_row(source_view, y, 0, row, "the mirror picture's row"));
        from.insert(from.end(), bytes.begin(), bytes.end());
    }
    // Rows lie here without gaps: 256 texels at 2 bytes make a pitch of 512.
    std::vector<std::uint8_t> to(std::size_t{dest.width} * size * dest.height);
    copy_surface_texels({dest.width, dest.height, row, dest.width * size, size == 2, source_layout, layout_of(store, texture),
                         from, to});
    const gfx::SurfaceView dest_view = gfx::surface_view_of(dest);
    for (std::uint32_t y = 0; y < dest.height; ++y)
        ZELK_TRY(gfx::write_surface_row(dest_view, y, 0,
                                        std::span(to.data() + std::size_t{y} * dest.width * size, std::size_t{dest.width} * size),
                                        "the mirror texture's row"));
    return ok();
}

}  // namespace zelk::race
