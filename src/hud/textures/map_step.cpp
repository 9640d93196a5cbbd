/*
 * Turns each player's car position into a map position and keeps the piece of map around the car
 * in that player's texture. frame_maps picks the cars and their targets, map_scroll converts the
 * coordinates, and car_map keeps or moves the car's window, copies tiles only when needed and
 * stores the draw offsets in the car block. The window is held both in the car block and, per
 * view, in map_windows; comparing the two shows whether the texture already has the right tiles.
 */
#include "hud/textures/map_step.hpp"

#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race {
namespace {

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The map origins' tables in the checkpoint record's word space: x at F, y at G, each indexed by
// the course record and running on into the tables after them.
constexpr std::uint32_t map_x_space = 25730, map_y_space = 30876;
// The byte of a face record that holds its first point's number, its first vertex word (byte 0
// holds the face's kind and texture, which read as a point put every car's map place off by its
// whole distance from the course's origin).
constexpr std::uint32_t face_first_point = 4;
constexpr std::uint32_t texture_slots = 0x400;

// Where a car's map goes: its view slot, its map texture (below 0: not made) and the texture
// slot to mark for reload (below 0: none).
struct MapTarget {
    // Index into the owner's map_windows, 0 to 3.
    std::uint32_t view_slot = 0;
    std::int64_t texture = 0;
    std::int64_t reload_slot = -1;
};

Status car_map(Session& session, FrameContext& context, blocks_store::CarBlockWrite& block, const MapTarget& target) {
    FrameTextures& t = context.textures;
    if (t.map_mode >= 2 && (session.course.faces.absent() || session.course.scene_points.absent()))
        return refused(no_faces_or_points);
    physics::CarRef car = block.record();
    using namespace map_car;
    // Cleared before the mode test, so a car whose map is off reports no redraw; it is set again
    // only when tiles are copied.
    car.set_u8(redrawn, 0);
    if (t.map_mode < 2) return ok();
    const auto [x, y] = ZELK_TRY(map_scroll(session, car.u32(course_record), car.i32(map_car::x), car.i32(z)));
    car.set_i32(map_x, x);
    car.set_i32(map_y, y);
    const std::int32_t px = x >> 16, py = y >> 16;
    MapWindow window{car.i32(window_u), car.i32(window_v)};
    SavedWindow& saved = context.owner.map_windows[target.view_slot];
    bool copy = true;
    if (window_holds(window, px, py)) {
        // A window that still holds the car is copied all the same if this view last showed a
        // different one, as can happen when the view changes cars.
        copy = !((saved.flag & 1) != 0 && saved.u == window.u && saved.v == window.v);
    } else {
        window = window_around(px, py);
        car.set_i32(window_u, window.u);
        car.set_i32(window_v, window.v);
    }
    if (copy) {
        if (target.texture < 0) return refused(further_map_not_made);
        {
            auto tiles = session.map_tiles.lock();
            // The corners from window_around are multiples of 16 texels, so the shift gives whole
            // tiles: 944 becomes column 59, and -16 becomes column -1, which lies outside the
            // grid.
            ZELK_TRY(blit_map_tiles(*tiles, *t.store, static_cast<std::uint32_t>(target.texture), window.u >> 4,
                                    window.v >> 4));
        }
        // Views 0 and 1 pass -1 because mark_panel_pieces marks their slots later from the redrawn
        // byte. The further players have no panel piece, so their slots are marked here.
        if (target.reload_slot >= 0) {
            if (target.reload_slot >= texture_slots) return refused(slot_past_3ff);
            t.reloads.push_back(static_cast<std::uint32_t>(target.reload_slot));
        }
        car.set_u8(redrawn, 1);
        // Recorded only after the copy and the slot check have succeeded, so a failure does not
        // leave map_windows naming a window whose tiles were never copied.
        saved = {1, window.u, window.v};
    }
    // Worked out on each call, copy or not, because the car moves within a window that stays
    // still.
    const auto offsets = map_draw_offsets(x, y, window);
    car.set_i32(offset_x, offsets[0]);
    car.set_i32(offset_y, offsets[1]);
    return ok();
}

}  // namespace

Result<std::array<std::int32_t, 2>> map_scroll(Session& session, std::uint32_t record, std::int32_t x, std::int32_t z) {
    const std::uint32_t r = record & session::checkpoints::address_mask;
    const auto place = session::CheckpointPlace::live(session.checkpoint_tables);
    const auto x0 = static_cast<std::int32_t>(session::word_by_address(place, map_x_space + r));
    const auto y0 = static_cast<std::int32_t>(session::word_by_address(place, map_y_space + r));
    const std::uint32_t face = session::word_by_address(place, record);
    const std::uint32_t point = ZELK_TRY(course::face_word_at(session.course.faces, face, face_first_point));
    scene_points::PointOverlay overlay;
    const std::int32_t px = ZELK_TRY(scene_points::coordinate_at(session.course, overlay, point, 0, "race::map_scroll"));
    const std::int32_t pz = ZELK_TRY(scene_points::coordinate_at(session.course, overlay, point, 2, "race::map_scroll"));
    // The scaled distance is added straight to the 16.16 origin. A distance of 65,536,000 gives
    // 6,291,456, which is 96 whole texels; the product on the way is 6,291,456,000, too large for
    // 32 bits, hence the 64-bit parameter. The division drops the fraction toward zero, and the
    // unsigned sum wraps instead of overflowing.
    const auto along = [](std::int32_t origin, std::int64_t distance) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) +
                                         static_cast<std::uint32_t>(distance * 96 / 1000));
    };
    // The second axis is reversed: map y grows as the car's z falls, so the car is subtracted from
    // the point here and not the point from the car.
    return std::array{along(x0, std::int64_t{x} - px), along(y0, std::int64_t{pz} - z)};
}

Status frame_maps(Session& session, FrameContext& context) {
    FrameTextures& t = context.textures;
    if (t.store == nullptr || !t.level) return ok();
    std::uint32_t views = 1, players = 0, car_base = 0;
    std::array<std::uint32_t, 2> handles{};
    {
        auto view = session.race.view.read();
        views = view->u32(view_cell::views);
        players = view->u32(view_cell::players);
        car_base = view->u32(view_cell::car_base);
        handles = {view->u32(view_cell::view1_car), view->u32(view_cell::view2_car)};
    }
    for (std::uint32_t k = 0; k < (views == 1 ? 1u : 2u); ++k) {
        if (handles[k] == 0) return refused(view_car_block);
        const std::uint32_t car = blocks_store::checked_handle_car(handles[k]);
        // Borrowed inside the loop body, so write access for one car ends before the next car's
        // begins.
        blocks_store::CarBlockWrite block(session::car_blocks_mut(session), car);
        ZELK_TRY(car_map(session, context, block, {k, std::int64_t{t.first_view_map} + k, -1}));
    }
    // With 1 view and 4 players n is 4, and p takes 2 and 3, which use entries 0 and 1 of the
    // further tables. With 2 players the loop does not run, and the cap of 4 keeps p - 2 at 1 or
    // less.
    const std::uint32_t n = views >= 3 ? views : players;
    for (std::uint32_t p = 2; p < std::min(n, 4u); ++p) {
        auto block = ZELK_TRY(blocks_store::block_mut_or(session, car_base + p, further_car_block));
        ZELK_TRY(car_map(session, context, block, {p, t.further_maps[p - 2], t.further_slots[p - 2]}));
    }
    return ok();
}

}  // namespace zelk::race
