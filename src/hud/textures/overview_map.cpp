/*
 * Builds a small picture of the whole stage map once and keeps the players' positions on it up to
 * date. draw_overview_map places three cars on every call in map mode 2 or above. On the first
 * such call it also has overview_map average the map's texels into cells, and keep_overview hands
 * the result to the overlay. The built flag and the cell size in the HUD state carry the outcome
 * from one call to the next.
 */
#include "hud/textures/overview_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fatal/refuse.hpp"
#include "gfx/owner.hpp"
#include "hud/elements/hud_words.hpp"
#include "hud/textures/map_step.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {
namespace {

constexpr std::int32_t map_texels = 2048;

bool filled(const MapTiles& t, std::int64_t column, std::int64_t row) {
    // The column must be below 128, or the index would run into the next row. A tile past the
    // records counts as not filled.
    const std::size_t n = static_cast<std::size_t>(row) * map_tiles_across + static_cast<std::size_t>(column);
    return n < t.records.size() && t.records[n].kind == MapTileKind::Filled;
}

}  // namespace

std::optional<Overview> overview_map(const MapTiles& t) {
    if (t.texel_size != 2 && t.texel_size != 4) panic("a map texel of neither 2 nor 4 bytes");
    std::int64_t c0 = map_tiles_across, c1 = -1, r0 = map_tiles_across, r1 = -1;
    for (std::size_t n = 0; n < t.records.size() && n < map_tiles_across * map_tiles_across; ++n) {
        if (t.records[n].kind != MapTileKind::Filled) continue;
        const std::int64_t c = static_cast<std::int64_t>(n % map_tiles_across), r = static_cast<std::int64_t>(n / map_tiles_across);
        c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
    }
    if (c1 < 0) return std::nullopt;
    const std::int64_t w = c1 - c0 + 1, h = r1 - r0 + 1;
    Overview out;
    // The longer side of the filled area fills the square: 40 x 24 tiles give 40 * 16 / 128 = 5
    // texels a cell.
    const float f = static_cast<float>(std::max(w, h) * tile_texels) / static_cast<float>(overview_cells);
    out.cell_size = f;
    // The shorter side is centred. For 24 rows from row 10 at cell size 5 the origin is (384 -
    // 640) / 2 + 160 = 32; it turns negative when the area lies near the map's edge.
    out.origin_x = static_cast<float>((16.0 * w - 128.0 * f) / 2 + 16.0 * c0);
    out.origin_y = static_cast<float>((16.0 * h - 128.0 * f) / 2 + 16.0 * r0);
    out.cells.resize(overview_cells * overview_cells);
    // A 2-byte texel is read into a zeroed word, so the blank colour must lose its upper half to
    // match it.
    const std::uint32_t blank = t.texel_size == 2 ? (t.blank & 0xFFFF) : t.blank;
    for (std::uint32_t j = 0; j < overview_cells; ++j) {
        const auto y0 = static_cast<std::int32_t>(std::floor(j * static_cast<double>(f) + out.origin_y));
        // Rounding outward gives a cell at least one texel, even when a single filled tile makes
        // the cell size 0.125. Neighbouring cells may share texels.
        const auto y1 = std::max(y0 + 1, static_cast<std::int32_t>(std::ceil((j + 1) * static_cast<double>(f) + out.origin_y)));
        for (std::uint32_t k = 0; k < overview_cells; ++k) {
            const auto x0 = std::max(0, static_cast<std::int32_t>(std::floor(k * static_cast<double>(f) + out.origin_x)));
            const auto x1 = std::max(x0 + 1, static_cast<std::int32_t>(std::ceil((k + 1) * static_cast<double>(f) + out.origin_x)));
            std::uint64_t sums[3]{}, count = 0;
            for (std::int32_t y = y0; y < y1; ++y)
                for (std::int32_t x = x0; x < x1; ++x) {
                    if (x < 0 || y < 0 || x >= map_texels || y >= map_texels || !filled(t, x >> 4, y >> 4)) continue;
                    const MapTile& tile = t.records[static_cast<std::size_t>(y >> 4) * map_tiles_across + (x >> 4)];
                    // Tiles hold 16 rows of 16 texels: map texel (37, 20) is in record 130, at 4 *
                    // 16 + 5 = 69 texels past its offset.
                    const std::size_t at = tile.offset + t.texel_size * static_cast<std::size_t>((y & 15) * 16 + (x & 15));
                    if (at + t.texel_size > t.pixels.size()) continue;
                    std::uint32_t texel = 0;
                    std::memcpy(&texel, t.pixels.data() + at, t.texel_size);
                    if (texel == blank) continue;
                    const std::uint32_t colour = gfx::unpack_colour(t.layout, texel);
                    for (int c = 0; c < 3; ++c) sums[c] += colour >> (8 * c) & 0xFF;
                    ++count;
                }
            // A cell with only blank or missing texels stays unfilled, which also avoids dividing
            // by zero.
            if (count == 0) continue;
            OverviewCell& cell = out.cells[j * overview_cells + k];
            cell.filled = true;
            cell.colour = static_cast<std::uint32_t>(sums[0] / count | (sums[1] / count) << 8 | (sums[2] / count) << 16);
        }
    }
    return out;
}

void keep_overview(const std::optional<Overview>& overview, hud::MapPicture& picture, HudStateRecord& state) {
    namespace w = hud::words;
    float size = 0;
    {
        std::lock_guard hold(picture.lock);
        picture.cells.clear();
        // Without an overview the old origin stays in the HUD state; the size of 0 is what hides
        // the picture.
        if (overview) {
            size = overview->cell_size;
            for (const OverviewCell& cell : overview->cells)
                picture.cells.push_back(cell.filled ? std::optional<std::uint32_t>(cell.colour) : std::nullopt);
            state.set_f32(w::map_picture_origin, overview->origin_x);
            state.set_f32(w::map_picture_origin + 4, overview->origin_y);
        }
    }
    state.set_f32(w::map_picture_scale, size);
    state.set_u32(w::map_picture_present, size > 0 ? 1 : 0);
}

Status draw_overview_map(Session& session, FrameContext& context) {
    namespace w = hud::words;
    FrameTextures& t = context.textures;
    if (t.map_mode < 2) {
        // Only the picture is hidden: the cells, cell size and built flag stay for when the mode
        // returns.
        session.frame.hud_state.write()->set_u32(w::map_picture_present, 0);
        return ok();
    }
    if (session.course.faces.absent() || session.course.scene_points.absent())
        return Error::bad_input(std::string(no_faces_or_points));
    for (std::uint32_t place = 0; place < 3; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut_or(session, place, overview_car_block));
        physics::CarRef car = block.record();
        const auto [x, y] =
            ZELK_TRY(map_scroll(session, car.u32(map_car::course_record), car.i32(map_car::x), car.i32(map_car::z)));
        car.set_i32(map_car::map_x, x);
        car.set_i32(map_car::map_y, y);
        auto state = session.frame.hud_state.write();
        // The position is 16.16, so 0x288000 becomes 40.5 map texels.
        state->set_f32(w::map_player_points + 8 * place, static_cast<float>(x) * 0x1p-16f);
        state->set_f32(w::map_player_points + 8 * place + 4, static_cast<float>(y) * 0x1p-16f);
    }
    if (session.frame.hud_state.read()->u32(w::overview_built) == 0) {
        if (t.map_kind_handle == 0) return Error::bad_input(std::string(map_kind_undescribed));
        const std::uint32_t kind = t.map_kind_handle ^ 0xCC000000u;
        if (kind > 4) fatal::refuse("gfx::texture_upload::kind_index", "a texture kind's handle that names none");
        std::optional<Overview> overview;
        {
            auto tiles = session.map_tiles.lock();
            if (!tiles->has_value()) return Error::bad_input(std::string(no_map_tiles));
            const StageMap& map = **tiles;
            const std::uint32_t size = map.bytes_per_pixel == 2 ? 2 : 4;
            // The view only borrows the map's tiles and pixels, so it must be used while the lock
            // is held; the overview owns its cells and outlives it.
            const MapTiles view{map.tiles, map.pixels, size, size == 2 ? map.background & 0xFFFF : map.background,
                                t.store->surface.texture_layouts[kind].layout};
            overview = overview_map(view);
        }
        auto state = session.frame.hud_state.write();
        keep_overview(overview, context.owner.hud.map_picture, *state);
        // Set even when no tile was filled. The refusals above leave it at 0, so the next call
        // tries again.
        state->set_u32(w::overview_built, 1);
    }
    auto state = session.frame.hud_state.write();
    // Worked out again on every call, since a spell in a lower map mode clears it while the cell
    // size remains.
    state->set_u32(w::map_picture_present, state->f32(w::map_picture_scale) > 0.0f ? 1 : 0);
    return ok();
}

}  // namespace zelk::race
