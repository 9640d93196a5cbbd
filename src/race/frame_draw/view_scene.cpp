/*
 * Draws one race view by running a fixed chain of steps over two records: ViewScene brings the
 * inputs and hooks, ViewSceneState collects what the steps work out. draw_steps resets the working
 * records, then either ends with the blank-view hook or goes on through car words, point records,
 * fog, camera and sky, face lists and list runs. The order is needed because steps read earlier
 * results: the camera position and matrices must exist before course cells are marked, and the
 * lists must be filled before they are run. A failing step ends the chain, and draw_view_scene
 * still sets the view transform.
 */
#include "race/frame_draw/view_scene.hpp"

#include <algorithm>

#include "draw_calls/states/states.hpp"

namespace zelk::race {

std::atomic<bool> views_on_workers{false};

namespace {

using namespace frame_draw;

Error view_scene_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Step 1: the view's working records as a new frame starts them. The sun spot, the lean and the
// lamps carry over.
void reset_view_records(ViewScene& scene, ViewSceneState& state) {
    // A blank view returns before build_fog_table, so draw_steps leaves these zeros in the fog
    // table for it.
    scene.fog.levels.fill(0);
    scene.fog.far_value = scene.fog.end_value = scene.fog.length = scene.fog.colour = 0;
    state.lit_camera = {};
    state.draw_word = 0;
    state.drawing_mode = 0;
    state.object_number = 0;
    state.sky_flag = false;
    state.camera_flags = 0;
    state.blank = false;
    state.list_scratch = {};
    {
        auto words = scene.slot.write<PlainCell::CarDraw>();
        for (std::size_t k = 0; k < payload_size<PlainCell::CarDraw>; k += 4) words->set_u32(k, 0);
    }
    {
        auto bytes = scene.slot.write<PlainCell::ByteTable>();
        for (std::size_t k = 0; k < slot_word; ++k) bytes->set_u8(k, 0);
        // A starting value only: draw_steps puts shine_from at the same offset straight after the
        // reset.
        bytes->set_u32(slot_word, 256);
    }
    // draw_view_scene copies matrices.view out even when a step fails, so an error before
    // build_view_matrices gives the identity and not last frame's matrix.
    state.matrices = {identity_matrix(), identity_matrix(), identity_matrix()};
    state.camera = {};
}

// Steps 7 to 10: the camera, the projection and matrices, the sky dome and the sun.
Status place_camera_and_sky(ViewScene& scene, ViewSceneState& state) {
    state.camera = view_camera(scene.camera, scene.tables);
    // Split is true from three players on: two players give `2 > 2`, false, and three give true.
    if (scene.camera.course_drawing && scene.project) ZELK_TRY(scene.project(state.camera.lens, scene.player_count > 2));
    state.matrices = build_view_matrices(state.camera, scene.camera_view, scene.camera.car_camera, state.lean, scene.floats);

    if (scene.view_place) state.mirror_place = ZELK_TRY(scene.view_place());
    state.draw_word = 0;
    // Projection modes 1 and 2 skip the dome and the sun, so state.sky and state.sun stay as an
    // earlier frame left them; the lamps and lists still follow.
    if (scene.projection_mode == 1 || scene.projection_mode == 2) return ok();

    state.sky = sky_matrices(scene.sky_turn, scene.sky_height, scene.sky_scale, state.matrices.rotation, scene.tables);
    // The sky drawer gets the whole state, so the matrices and these words are set before the call
    // and put back after it, except object_number, which stays 1.
    state.object_number = 1;
    state.drawing_mode = 4;
    state.sky_flag = true;
    draw_calls::states::set_depth_always(scene.recorder);
    if (scene.draw_sky) ZELK_TRY(scene.draw_sky(state));
    draw_calls::states::set_depth(scene.recorder, 1);
    state.drawing_mode = 0;
    state.sky_flag = false;
    state.sun.on_screen = false;
    state.sun.brightness = 0;

    SunSky sky;
    sky.fog_near = scene.fog_preferences.fog_near;
    sky.fog_far = scene.fog_preferences.fog_far;
    sky.sky_turn = scene.sky_turn;
    sky.sun_turn = scene.sun_turn;
    sky.sun_height = scene.sun_height;
    sky.flat_depth = scene.camera.flat_depth;
    sky.block_distance = scene.camera.block.distance;
    sky.lens = state.camera.lens;
    sky.centre = scene.centre;
    sky.width = scene.width;
    sky.height = scene.height;
    place_sun(sky, state.sky.view, scene.floats, state.sun);
    return ok();
}

// Steps 11 to 15: the lamps, the course faces in the two lists, the lit faces and the cars' light bits.
Status list_the_view(ViewScene& scene, ViewSceneState& state) {
    scene.light.range = scene.floats[floats::headlight_range];
    scene.cull = {scene.floats[floats::near_radius], scene.floats[floats::lean_low], scene.floats[floats::smoothing]};
    scene.headlights.camera = state.camera.position;
    scene.headlights.ambient = state.ambient;
    state.lit_camera.position = state.camera.position;
    state.lit_colour = ZELK_TRY(plan_view_lamps(scene.headlights, scene.light, state.lamps, state.lit_camera));

    if (scene.textures != nullptr && scene.course != nullptr) {
        ZELK_TRY(fill_texture_slot_bytes(*scene.textures, scene.slot));
        // plan_view_lamps above got the lamps with the count carried over; from here it starts at
        // zero, before add_lit_face_lamps and gather_car_light_bits take the same records.
        state.lamps.lamp_count = 0;
        const double widening = screen_widening(scene.width, scene.height)[0];
        scene.cells.x = state.camera.position[0];
        scene.cells.z = state.camera.position[2];
        state.camera_flags = ZELK_TRY(mark_course_cells(*scene.course, scene.course_records, scene.cells, scene.cull,
                                                        state.matrices.rotation, widening, scene.cuts, scene.slot));
        if (scene.list_view) {
            ListView view = scene.list_view(state);
            // These four fields replace whatever the hook put in them, so the listing works with
            // the flags just returned by mark_course_cells and the same widening.
            view.camera_view = scene.camera_view;
            view.course_drawing = scene.camera.course_drawing;
            view.camera_flags = state.camera_flags;
            view.widening = widening;
            ZELK_TRY(list_course_faces(*scene.course, view, scene.cuts, scene.slot, state.list_scratch));
        }
        ZELK_TRY(add_lit_face_lamps(scene.course->faces, scene.lit_faces, scene.light, state.matrices.view, state.lamps,
                                    scene.slot, state.list_scratch.current_key));
    } else {
        // Nothing of last frame's lists is drawn again.
        scene.slot.set_sort_count(0);
        scene.slot.set_depth_count(0);
    }
    return gather_car_light_bits(scene.cars_in_view, state.lamps);
}

// Step 16: the list runs, through the frame's worker scope when the viewed car is drawn aside.
Status run_the_lists(ViewScene& scene, ViewSceneState& state) {
    if (!scene.runs.list_view) return ok();
    scene::workers::ListView view = scene.runs.list_view(state);
    scene::workers::ListRuns runs{view, scene.runs.share, scene.runs.face_runs, [&]() -> Status {
                                      if (scene.runs.cars_placed) ZELK_TRY(scene.runs.cars_placed(state));
                                      if (scene.runs.car_entries) ZELK_TRY(scene.runs.car_entries(state));
                                      return ok();
                                  }};
    // The worker scope needs a pool, its hook, a viewed car seen from outside and at least one
    // sort entry; if one is lacking, list_runs below gets no aside piece.
    if (scene.runs.share != nullptr && scene.runs.share->pool && scene.runs.view_scope) {
        scene.viewed.course_drawing = scene.camera.course_drawing ? 1 : 0;
        scene.viewed.view_slot = scene.view_slot;
        const ViewedCar viewed = viewed_car_outside(scene.cars_in_view, scene.viewed, scene.slot);
        if (viewed.outside && scene.slot.sort_count() > 0) return scene.runs.view_scope(runs, viewed.car);
    }
    return scene::workers::list_runs(runs, nullptr);
}

Status draw_steps(ViewScene& scene, ViewSceneState& state) {
    reset_view_records(scene, state);
    state.camera_words = scene.camera_words;
    scene.slot.write<PlainCell::ByteTable>()->set_u32(slot_word, scene.shine_from);
    state.ambient = scene.ambient;
    // Keeps the low 24 bits: 0x12345678 becomes 0x345678.
    state.view_flags = scene.view_flags & 0xFFFFFF;

    if (scene.blank_view) {
        // Set before the hook, so the word is -1 even where draw_blank is empty.
        state.mirror_place = -1;
        state.blank = true;
        return scene.draw_blank ? scene.draw_blank(state) : ok();
    }

    scene.cars.view_slot = scene.view_slot;
    scene.cars.mirror = scene.camera.mirror;
    ZELK_TRY(set_car_drawing_words(scene.cars, scene.slot));
    ZELK_TRY(reset_point_records(scene.point_tables, scene.recorder_slot, views_on_workers.load()));
    ZELK_TRY(build_fog_table(scene.fog, scene.fog_view, scene.fog_preferences, scene.fog_grid, scene.recorder));
    ZELK_TRY(place_camera_and_sky(scene, state));
    ZELK_TRY(list_the_view(scene, state));
    ZELK_TRY(run_the_lists(scene, state));
    if (scene.view_slot >= 4) return view_scene_refused(view_past_four);
    return scene.view_results ? scene.view_results(state) : ok();
}

}  // namespace

Status draw_view_scene(ViewScene& scene, ViewSceneState& state) {
    Status status = draw_steps(scene, state);
    set_view_transform(state);
    return status;
}

void set_view_transform(ViewSceneState& state) {
    state.view_transform = state.matrices.view;
}

}  // namespace zelk::race
