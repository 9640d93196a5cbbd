/*
 * Copies a square window of stage map tiles into a texture and holds the window arithmetic that
 * the map step relies on. blit_map_tiles locks the texture and checks the surface and the map,
 * write_window walks the window tile by tile, and map_tile_texels returns one tile's texels or a
 * blank fill. Tile pixels are copied byte for byte, so the stage map must already use the
 * texture's texel size.
 */
#include "hud/textures/map_tiles.hpp"

#include <cstring>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "hud/textures/texture_hold.hpp"
#include "gfx/owner.hpp"

namespace zelk::race {
namespace {

Error map_tiles_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

bool in_grid(std::int64_t column, std::int64_t row) {
    return column >= 0 && row >= 0 && column < static_cast<std::int64_t>(map_tiles_across) &&
           row < static_cast<std::int64_t>(map_tiles_across);
}

// One tile's 16 rows of texels (the blank colour when it is empty or outside the grid).
Result<std::vector<std::uint8_t>> map_tile_texels(const std::optional<StageMap>& tiles, std::int64_t column,
                                              std::int64_t row, std::uint32_t texel_size, std::uint32_t blank) {
    const std::size_t bytes = map_tile_pixels * texel_size;
    std::vector<std::uint8_t> out(bytes);
    const auto fill_blank = [&] {
        for (std::size_t at = 0; at < bytes; at += texel_size) std::memcpy(out.data() + at, &blank, texel_size);
    };
    // Tested before tiles is dereferenced, because it may be empty here: blit_map_tiles lets a
    // missing map through when the whole window lies outside the grid.
    if (!in_grid(column, row)) {
        fill_blank();
        return out;
    }
    const std::size_t n = static_cast<std::size_t>(row) * map_tiles_across + static_cast<std::size_t>(column);
    if (n >= tiles->tiles.size()) return map_tiles_refused(tile_past_table);
    const MapTile& tile = tiles->tiles[n];
    if (tile.kind == MapTileKind::Empty) {
        fill_blank();
        return out;
    }
    if (tile.kind == MapTileKind::Marked) return map_tiles_refused(tile_never_filled);
    // The offset is compared with the size first, so the subtraction after it cannot wrap around.
    if (tile.offset > tiles->pixels.size() || tiles->pixels.size() - tile.offset < bytes) return map_tiles_refused(tile_pixels_past);
    std::memcpy(out.data(), tiles->pixels.data() + tile.offset, bytes);
    return out;
}

// The window's tiles into the locked texture, in texels of its own size.
Status write_window(const std::optional<StageMap>& tiles, const gfx::SurfaceLock& lock, std::int32_t column,
                    std::int32_t row) {
    const gfx::SurfaceView view = gfx::surface_view_of(lock);
    const std::uint32_t texel_size = lock.bytes_per_pixel == 2 ? 2 : 4;
    const std::uint32_t blank = tiles ? (texel_size == 2 ? tiles->background & 0xFFFF : tiles->background) : 0;
    for (std::int32_t j = 0; j < window_tiles; ++j)
        for (std::int32_t i = 0; i < window_tiles; ++i) {
            const std::vector<std::uint8_t> texels =
                ZELK_TRY(map_tile_texels(tiles, std::int64_t{column} + i, std::int64_t{row} + j, texel_size, blank));
            const std::size_t row_bytes = map_tile_side * texel_size;
            // With 2-byte texels, tile i = 2, j = 1 starts at texture row 16, byte 64, and its row
            // r = 3 lands in row 19.
            for (std::size_t r = 0; r < map_tile_side; ++r)
                ZELK_TRY(gfx::write_surface_row(view, static_cast<std::uint32_t>(16 * j + static_cast<std::int32_t>(r)),
                                                static_cast<std::uint32_t>(16 * i) * texel_size,
                                                std::span(texels.data() + r * row_bytes, row_bytes), map_texture_row));
        }
    return ok();
}

}  // namespace

bool window_holds(const MapWindow& w, std::int32_t px, std::int32_t py) {
    const std::int64_t dx = std::int64_t{px} - w.u, dy = std::int64_t{py} - w.v;
    return dx >= 52 && dx <= 75 && dy >= 52 && dy <= 75;
}

MapWindow window_around(std::int32_t px, std::int32_t py) {
    // Puts the position 56 to 71 texels past the corner: 1010 gives 954, rounded down to 944, a
    // distance of 66. window_holds accepts 52 to 75, so at least 4 texels are spare on either side
    // and a small step back right after a move does not move the window again. Clearing the low
    // bits rounds negative values down too.
    return {(px - 56) & ~15, (py - 56) & ~15};
}

std::array<std::int32_t, 2> map_draw_offsets(std::int32_t x, std::int32_t y, const MapWindow& w) {
    const auto offset = [](std::int32_t p, std::int32_t corner) {
        // In 16.16 this is twice the distance from the corner, less 96. A position of 1000 in a
        // window at 944 gives 2 * 56 - 96 = 16, stored as 0x100000. Unsigned arithmetic lets large
        // values wrap without signed overflow.
        return static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(p) - static_cast<std::uint32_t>(corner) * 0x20000u -
                                         0x600000u);
    };
    return {offset(x, w.u), offset(y, w.v)};
}

Status blit_map_tiles(const std::optional<StageMap>& tiles, gfx::GfxOwner& store, std::uint32_t texture,
                      std::int32_t column, std::int32_t row) {
    // A lock that yields false is not an error: the call succeeds without writing a texel.
    if (!ZELK_TRY(draw_calls::texture_store::lock_texture(store, texture))) return ok();
    // Taken as soon as the lock has succeeded, so the hold spans the refusals below as well as the
    // writing.
    const TextureHold hold(store, texture);
    const gfx::SurfaceLock& lock = store.surface.lock;
    if (lock.pixels_handle == 0) return map_tiles_refused(null_surface);
    if (!tiles) {
        bool touches_grid = false;
        for (std::int32_t j = 0; j < window_tiles; ++j)
            for (std::int32_t i = 0; i < window_tiles; ++i)
                touches_grid = touches_grid || in_grid(std::int64_t{column} + i, std::int64_t{row} + j);
        if (touches_grid) return map_tiles_refused(no_map_tiles);
    }
    return write_window(tiles, lock, column, row);
}

}  // namespace zelk::race
