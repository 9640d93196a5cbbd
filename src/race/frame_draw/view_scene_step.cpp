/*
 * Sets up what one view needs before its scene is drawn, and draws the flat quad of a blank view.
 * set_car_drawing_words checks its whole input, then clears the slot's car words and fills them
 * from car_drawing_word; reset_point_records likewise checks the view's own table before it
 * writes. draw_blank_view puts its corners and colour in the polygon's work and leaves clipping
 * and fanning to draw_view_quad.
 */
#include "race/frame_draw/view_scene_step.hpp"

#include "draw_calls/states/states.hpp"
#include "scene/drawing/clip.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race::frame_draw {

namespace {

Error view_scene_step_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

constexpr std::size_t car_word_at(std::uint32_t car) {
    return 4 * car;
}

}  // namespace

// Needs car below 8 with its snapshot present, since the optional is read unchecked;
// set_car_drawing_words makes sure of both. With detail 1, old 0, camera view 2, no mirror and the
// mode flag set, the viewed car gets 0x200 | 0x14 = 0x214, while another driven car in game mode 0
// gets 0x100 | 0x21 = 0x121.
std::uint32_t car_drawing_word(const CarWordsInput& input, std::uint32_t car, bool viewed, std::uint32_t old) {
    const CarSnapshotView& snapshot = *input.snapshots[car];
    if (snapshot.driver_kind == 0) return 0;
    if (!viewed && input.game_mode != 0 && input.game_mode != 2) return 0;
    if (viewed && (input.mirror || (snapshot.camera_switch_share == 0 && snapshot.camera_view == 0))) return 0;
    std::uint32_t low = 0x21;
    if (viewed && snapshot.camera_mode_is_2_or_3)
        low = snapshot.camera_view == 1 ? 0x12 : snapshot.camera_view == 2 || snapshot.camera_view == 3 ? 0x14 : 0x11;
    const bool near_detail = viewed ? input.detail == 0 : input.detail <= 1;
    return (old & 0xFFFFF000u) | (near_detail ? 0x100u : 0x200u) | low;
}

Status set_car_drawing_words(const CarWordsInput& input, PlainSlot& slot) {
    for (const std::uint32_t handle : input.handles) {
        if (handle == 0) return view_scene_step_refused(null_car_block);
        (void)blocks_store::checked_handle_car(handle);
    }
    if (input.race_cars > 8) return view_scene_step_refused(more_than_eight);
    if (input.view_slot >= 4) return view_scene_step_refused(view_past_four);
    // Slots 0 and 1 look their car up; with player_base 2, slot 3 gives car 5. The range check
    // above keeps the slot within 0 to 3.
    const std::uint32_t viewed = input.view_slot < 2 ? input.player_cars[input.view_slot] : input.player_base + input.view_slot;
    const std::size_t count = std::min<std::size_t>(input.race_cars, input.cars.size());
    // Checked in a loop of its own, so a bad fourth car can't leave three words already written.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t car = input.cars[i];
        if (car > 7) return view_scene_step_refused(car_past_blocks);
        if (!input.snapshots[car]) return view_scene_step_refused(snapshot_outside);
    }
    auto words = slot.write<PlainCell::CarDraw>();
    for (std::uint32_t car = 0; car < 8; ++car) words->set_u32(car_word_at(car), 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t car = input.cars[i];
        // The words were cleared above: what an old word keeps is what this loop wrote before.
        words->set_u32(car_word_at(car), car_drawing_word(input, car, car == viewed, words->u32(car_word_at(car))));
    }
    return ok();
}

Status reset_point_records(std::span<memory::PointRecordTable* const, 4> tables, std::uint32_t view, bool views_on_workers) {
    if (view >= 4) return view_scene_step_refused(view_past_four);
    if (tables[view] == nullptr || !memory::point_table_ready(*tables[view])) return view_scene_step_refused(no_point_records);
    for (std::uint32_t t = 0; t < 4; ++t) {
        // On the workers another view may be using its own table at this moment, so only this
        // view's is written.
        if (views_on_workers && t != view) continue;
        if (tables[t] == nullptr) continue;
        for (std::uint32_t r = 0; r < 4096; ++r) tables[t]->set_i32(scene::record_at(r), -1);
    }
    return ok();
}

Status draw_view_quad(const draw_calls::fans::PolygonDraw& polygon, const scene::ViewPlace& place,
                      draw_calls::DrawRecorder& recorder) {
    scene::PolygonWork& work = polygon.work;
    scene::PointTable& points = polygon.points;
    for (std::uint32_t i = 0; i < 4; ++i) {
        points.set_u32(scene::entry_at(i) + scene::layout::point_index, first_quad_point + i);
        scene::set_list_cell(points, i, i);
    }
    // The fifth cell names entry 0 again and closes the outline 0, 1, 2, 3, 0.
    scene::set_list_cell(points, 4, 0);
    work.vertex_count = 4;
    work.next_clip_vertex = scene::first_extra_index;
    ZELK_TRY(scene::build_polygon(points, work, scene::ClipView{place, false, 0}));
    if (work.vertex_count <= 2) return ok();
    draw_calls::states::set_depth(recorder, 0);
    // The result is held back so that the depth state returns to 1 even when the fan fails.
    const Status drawn = draw_calls::fans::polygon_to_fan(polygon, recorder);
    draw_calls::states::set_depth(recorder, 1);
    return drawn;
}

Status draw_blank_view(const draw_calls::fans::PolygonDraw& polygon, scene::ViewPlace& place, std::uint32_t width,
                       std::uint32_t height, std::int32_t& mirror_place, draw_calls::DrawRecorder& recorder) {
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    // The clip order is top, bottom, left, right: a 640 by 480 screen gives {0, 480, 0, 640}. The
    // place is the caller's and keeps this clip.
    place.clip = {0, h, 0, w};
    place.clip_f = {0.0f, static_cast<float>(h), 0.0f, static_cast<float>(w)};
    polygon.work.tint = blank_colour;
    polygon.settings.type = 0;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const std::array<std::array<float, 2>, 4> corners{{{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}};
    for (std::size_t i = 0; i < 4; ++i) polygon.work.quad[i] = {0, corners[i][0], 0, 0, 4096.0f, corners[i][1]};
    mirror_place = -1;
    return draw_view_quad(polygon, place, recorder);
}

}  // namespace zelk::race::frame_draw
