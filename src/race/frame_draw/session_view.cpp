/*
 * Draws one view of a running race: it copies what the view needs out of the session, describes
 * the view in a ViewScene and lets draw_view_scene run it. Under one lock draw_session_view copies
 * the cars, camera, engine tables, texture infos and preferences. It then hangs callbacks on the
 * scene for projection, sky, cars, face lists and pool work. These share local state by reference,
 * above all the projected place and a CourseDrawing made on first need, so the locals must outlive
 * the draw_view_scene call.
 */
#include "race/frame_draw/session_view.hpp"

#include "debug/first_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/course/camera_records.hpp"
#include "race/frame_draw/view_drawers.hpp"
#include "race/frame_draw/view_scope.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/course_faces/course_faces.hpp"
#include "scene/drawing/clip.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race::frame_draw {

namespace {

namespace cc = physics::camera_car;
namespace snap = frame_view::snapshot_at;

// The points a view may give private copies of (its faces' own corners).
constexpr std::size_t copy_points = 4096;

// The view's copy of the first scene points, as the table holds them at the frame's start.
void start_point_copy(const CourseTables& course, scene_points::PointOverlay& copy) {
    copy.start = 0;
    copy.bytes.assign(copy_points * 12, 0);
    // The shorter of table and copy decides the length. Points past the table's end, and all of
    // them when the table is absent or cannot be read, stay zero from the assign above.
    const std::size_t length = course.scene_points.absent() ? 0 : std::min(course.scene_points.byte_length(), copy.bytes.size());
    if (length == 0) return;
    if (auto bytes = shared_table::read_bytes(course.scene_points, 0, length); bytes && *bytes)
        std::memcpy(copy.bytes.data(), (*bytes)->data(), length);
}

// The race's cars as the view's steps read them: handles from the blocks store, snapshots.
struct RaceCars {
    std::array<std::uint32_t, 8> handles{};
    std::array<std::uint32_t, 8> numbers{};
    // An empty entry marks a car with no snapshot: one past the race's count, or one whose
    // snapshot could not be taken. Readers must test it before use.
    std::array<std::optional<frame_view::CarSnapshot>, 8> snapshots{};
};

RaceCars race_cars(Session& session, std::uint32_t count) {
    RaceCars cars;
    {
        // The store reference lives in this block alone, so it is gone before car_snapshot goes to
        // the session below.
        auto store = blocks_store::blocks_store_ref(session);
        for (std::uint32_t n = 0; n < 8; ++n)
            cars.handles[n] = store->u32(blocks_store::word_at(blocks_store::car_places_word + n));
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        // Numbers are filled for all eight places, also past the count, since fill_cars later cuts
        // a span of them by the race's own car count.
        cars.numbers[n] = n;
        if (n >= count) continue;
        if (auto snapshot = frame_view::car_snapshot(session, n)) cars.snapshots[n] = std::move(*snapshot);
    }
    return cars;
}

void fill_cars(const RaceCars& cars, const RaceViewWords& race, ViewScene& scene) {
    scene.cars.handles = cars.handles;
    scene.cars.race_cars = race.race_cars;
    // This span points into cars.numbers and owns nothing, so the RaceCars must outlive the scene.
    // The minimum keeps it inside the eight numbers if the race states more cars.
    scene.cars.cars = std::span<const std::uint32_t>(cars.numbers.data(), std::min<std::size_t>(race.race_cars, 8));
    scene.cars.player_cars = race.player_cars;
    scene.cars.player_base = race.player_base;
    scene.cars.game_mode = race.game_mode;
    scene.cars.detail = race.detail;
    scene.headlights.race_cars = race.race_cars;
    scene.headlights.handles = cars.handles;
    scene.headlights.player_count = race.player_count;
    scene.headlights.player_cars = race.player_cars;
    scene.headlights.player_base = race.player_base;
    scene.headlights.game_mode = race.game_mode;
    scene.cars_in_view.places = cars.handles;
    scene.cars_in_view.race_cars = race.race_cars;
    scene.viewed.player_cars = race.player_cars;
    scene.viewed.player_base = race.player_base;
    for (std::uint32_t n = 0; n < 8; ++n) {
        const auto& s = cars.snapshots[n];
        // A car without a snapshot leaves its entries in the scene's car, light and in-view lists
        // as they were made.
        if (!s) continue;
        std::array<std::int32_t, 3> position{s->i32(snap::position), s->i32(snap::position + 4), s->i32(snap::position + 8)};
        scene.cars.snapshots[n] = CarSnapshotView{s->u8(snap::driver_kind), s->u32(snap::camera_view),
                                                  s->u32(snap::camera_switch_share), s->u8(snap::camera_mode_is_2_or_3) != 0};
        LightCar light;
        light.position = position;
        for (std::size_t k = 0; k < 16; ++k) light.inverse.m[k] = s->f32(snap::car_inverse_matrix + 4 * k);
        light.lights_on = s->u8(snap::lights_on);
        scene.light.cars[n] = light;
        scene.cars_in_view.snapshots[n] =
            CarInViewSnapshot{s->u8(snap::driver_kind), s->u8(snap::lights_on), position, s->u32(snap::light_colour)};
    }
}

// Spreads the course preferences over the scene. It has to run before anything reads the fog
// fields or the grid reach; draw_session_view copies the reach on to race_reach afterwards.
void fill_preferences(const Image<blocks::SceneVars::size>& record, ViewScene& scene) {
    const auto word = [&](std::size_t at) { return record.i32(at); };
    FogPreferences& fog = scene.fog_preferences;
    for (std::size_t k = 0; k < 3; ++k) fog.fog_colour[k] = word(prefs::fog_colour + 4 * k);
    fog.fog_low = word(prefs::fog_low);
    fog.fog_high = word(prefs::fog_high);
    fog.fog_near = word(prefs::fog_near);
    fog.fog_start = word(prefs::fog_start);
    fog.fog_end = word(prefs::fog_end);
    fog.fog_far = word(prefs::fog_far);
    scene.sky_height = word(prefs::sky_height);
    scene.shine_from = static_cast<std::uint32_t>(word(prefs::shine_from));
    scene.camera.flat_depth = word(prefs::flat_depth) != 0;
    // The turns and the sun height keep just the low byte of their word: 320 becomes 64 and -64
    // becomes 192.
    scene.sky_turn = static_cast<std::uint8_t>(word(prefs::sky_turn));
    scene.sun_turn = static_cast<std::uint8_t>(word(prefs::sun_turn));
    scene.sun_height = static_cast<std::uint8_t>(word(prefs::sun_height));
    // A reach of 0 or below becomes 1; without the floor a negative word would turn into a huge
    // unsigned reach.
    scene.cells.grid_reach = static_cast<std::uint32_t>(std::max(word(prefs::grid_reach), 1));
}

// The fans' check of a polygon whose second layer is blended over its first: the alphas of its
// slots against the texture the second layer draws with, in the material's texture infos.
std::function<Status(scene::PolygonWork&)> polygon_alpha_check(const memory::PointRecordTable& points,
                                                               const session::MaterialPlace& material) {
    // The closure holds references to the points and the material, so both must outlive the
    // context it is stored in.
    return [&points, &material](scene::PolygonWork& work) {
        return material.with([&](auto infos) {
            return scene::check_polygon_alpha(points, work, static_cast<std::uint32_t>(work.layer_texture[1]),
                                              std::span(infos.data(), session::texture_info_bytes_total));
        });
    };
}

}  // namespace

std::uint32_t views_game_mode(std::uint32_t game_mode, bool networked) {
    // In a networked race, modes other than 0 and 2 are seen as 0: mode 1 gives 0, mode 2 stays 2.
    // Outside one, mode 1 stays 1.
    return networked && game_mode != 0 && game_mode != 2 ? 0 : game_mode;
}

RaceRecordWords race_record_words(Session& session) {
    namespace sc = settings_cell;
    // One read of the settings serves all the words. The values below are matched to the result's
    // fields by position, so the two orders must change together.
    const auto settings = owner_shared::settings::read(session);
    return {settings->u32(sc::reflections),   settings->u32(sc::view_kind),      settings->u32(sc::view_mode),
            settings->u32(sc::car_shadow),    settings->i32(sc::shine_distance), settings->u32(sc::gauge_word),
            settings->u8(sc::skids_off) != 0};
}

bool blank_view_of(PlainSlot& slot) {
    // blank_view_byte counts from a different start than the cell's payload, so the payload's own
    // offset is taken off before the read.
    return slot.read<PlainCell::PolygonState>()->u8(blank_view_byte - payload_at(PlainCell::PolygonState)) != 0;
}

SessionViews::SessionViews() {
    // Sets the ready byte of each point table once, here, so that draw_session_view can hand the
    // tables out without preparing them.
    for (auto& table : *points) table.set_u8(memory::point_table_ready_at, 1);
}

CarCamera car_camera_of(PlainSlot& slot) {
    // The whole camera is copied through this one read of the car cell, so its angles, lens and
    // matrix come from the same access. The camera's position and the car's own position are two
    // separate fields and both are kept.
    auto car = slot.read<PlainCell::Car>();
    CarCamera camera;
    for (std::size_t k = 0; k < 3; ++k) camera.race.position[k] = car->i32(cc::camera_position + 4 * k);
    camera.race.first = {car->i32(cc::heading), car->i32(cc::pitch), car->i32(cc::roll)};
    camera.race.second = {car->i32(cc::offset_turns), car->i32(cc::offset_turns + 4), car->i32(cc::offset_turns + 8)};
    camera.race.lens = car->f32(cc::zoom);
    camera.camera_view = car->u32(cc::camera_view);
    for (std::size_t k = 0; k < 16; ++k) camera.matrix.m[k] = car->f32(cc::orientation + 4 * k);
    for (std::size_t k = 0; k < 3; ++k) camera.position[k] = car->i32(cc::position + 4 * k);
    return camera;
}

scene::ViewPlace projection_place(const scene::ViewPlace& place, std::uint32_t width, std::uint32_t height, float lens) {
    scene::ViewPlace p = place;
    // A place never set covers the whole screen.
    if (p.width == 0 || p.height == 0) {
        // Either side being 0 is enough to replace the whole rectangle. On a 640 x 480 screen the
        // place becomes 640 x 480 at origin 0, 0 with its centre at 320, 240.
        p.width = width, p.height = height;
        p.origin_x = p.origin_y = 0;
        p.centre_x = static_cast<std::int32_t>(width >> 1), p.centre_y = static_cast<std::int32_t>(height >> 1);
    }
    // The view's points are placed on the screen from its own corner: its centre moved by its
    // origin, and what is drawn clipped to its rectangle (as far as the screen reaches).
    const std::int64_t x0 = std::clamp<std::int64_t>(p.origin_x, 0, width);
    const std::int64_t y0 = std::clamp<std::int64_t>(p.origin_y, 0, height);
    // The far edge is held between the near edge and the screen's: origin 600 and width 100 on a
    // 640 wide screen give 600 to 640. A place wholly off the screen gives an empty range, never a
    // reversed one. The 64-bit sum cannot overflow.
    const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t{p.origin_x} + p.width, x0, width);
    const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t{p.origin_y} + p.height, y0, height);
    // The order is top, bottom, left, right, and clip_f repeats the same four as floats.
    p.clip = {static_cast<std::int32_t>(y0), static_cast<std::int32_t>(y1), static_cast<std::int32_t>(x0),
              static_cast<std::int32_t>(x1)};
    for (std::size_t i = 0; i < 4; ++i) p.clip_f[i] = static_cast<float>(p.clip[i]);
    // Origin 320 with centre 160 puts the centre at 480 on the screen. The unclipped origin is
    // used, so cutting the rectangle at the screen's edge does not shift the picture.
    p.centre_x_f = static_cast<float>(std::int64_t{p.origin_x} + p.centre_x);
    p.centre_y_f = static_cast<float>(std::int64_t{p.origin_y} + p.centre_y);
    // A value already set wins over the lens. With 0 the lens is taken, and with no positive lens
    // half the screen width: 640 gives 320.
    if (p.g == 0.0f) p.g = lens > 0.0f ? lens : static_cast<float>(width) / 2;
    // An unscaled place reaches one 32 m cell deep.
    if (!(p.inverse_o > 0.0f) || !std::isfinite(p.inverse_o)) p.inverse_o = 1.0f / 2097152.0f;
    return p;
}

course::ProjectPoint course_projection(const CourseTables& course, scene_points::PointOverlay& copy, const x87::Matrix4& view,
                                       const scene::ViewPlace& place) {
    // All four captures are references, so the course, copy, matrix and place must stay alive and
    // in place while the function is in use. Each call looks the point up afresh, by way of the
    // view's copy.
    return [&course, &copy, &view, &place](memory::PointRecordTable& table, std::uint32_t slot, std::uint32_t w) -> Status {
        const auto p = ZELK_TRY(scene_points::point_at(course, copy, w, "race::draw_view_scene"));
        const std::array<float, 3> seen = scene::rotate_scene_point(p, view);
        const std::array<float, 2> screen = scene::project_to_screen(seen, place, false, 0);
        // The record takes screen x before the three rotated coordinates and screen y after them,
        // so the two halves of the screen position are not neighbours.
        scene::write_record(table, scene::record_at(slot),
                            {static_cast<std::int32_t>(w), screen[0], seen[0], seen[1], seen[2], screen[1]});
        return ok();
    };
}

// Wires the drawing records to one another, to the recorder and to the point table. The fog's
// levels, length and end value are taken from the table here, so the fog must be built first. The
// inputs are also referred to later, through the projection and the texture check, and must
// outlive this object.
CourseDrawing::CourseDrawing(const CourseDrawingInputs& in, draw_calls::DrawRecorder& recorder,
                             memory::PointRecordTable& points)
    : fog{in.fog.levels.data(), in.fog.length, in.fog.end_value},
      clip{in.place, false, 0},
      path{{work, settings, points, context, report}, recorder, point_scene, fog, 0, clip, {1e9f, 0, false, false, false}},
      faces{in.course, in.material, block, rates, colours, path, in.cuts} {
    // The fans' depths run 0 to 1 over the view's reach.
    work.depth_scale = in.place.inverse_o;
    context.textures = &in.textures;
    context.texture_check = polygon_alpha_check(points, in.material);
    report.width = in.width;
    report.height = in.height;
    start_point_copy(in.course, copy);
    // A point is three 32-bit words, 12 bytes, so a table of 120 bytes holds 10 points.
    point_scene.course_points =
        in.course.scene_points.absent() ? 0 : static_cast<std::uint32_t>(in.course.scene_points.byte_length() / 12);
    point_scene.project = course_projection(in.course, copy, in.view_matrix, in.place);
    // An opaque grey ramp: the multiplication puts the index in red, green and blue alike, so
    // entry 0x80 is 0xFF808080.
    for (std::uint32_t i = 0; i < 256; ++i) colours.colour[i] = 0xFF000000u | 0x010101u * i;
    faces.width = in.width;
    faces.height = in.height;
    faces.camera = in.camera;
    faces.clock = in.clock;
    faces.drawing_mode = &drawing_mode;
    // Private corners are copies among the view's first points, written into its point copy.
    faces.scratch_base = 0;
    // Captures this object's address, so a CourseDrawing must not be moved or copied once made.
    faces.write_point = [this](std::uint32_t n, const std::array<std::int32_t, 3>& p) -> Status {
        // The copy holds 4096 points: number 4095 ends exactly at byte 49152 and is written, while
        // 4096 panics.
        if (std::size_t{n} * 12 + 12 > copy.bytes.size()) panic("a private corner past the view's point copy");
        std::memcpy(copy.bytes.data() + std::size_t{n} * 12, p.data(), 12);
        return ok();
    };
}

// Works in three stages: copy from the session, set up the scene and its callbacks, then run and
// report. Nothing of the course is drawn during the set-up, so an early change to the scene's
// fields is seen by the callbacks when they run.
Result<SessionViewReport> draw_session_view(Session& session, SessionViews& views, const RaceViewWords& race,
                                            const SessionView& view) {
    // Plain views 0 and 1 use records 0 and 1, and their mirrors use 2 and 3, so a view and its
    // mirror keep apart. Higher numbers stop at 4, which the mask below turns into point table 0.
    const std::uint32_t records = std::min<std::uint32_t>(view.mirror ? view.view + 2 : view.view, 4);
    ViewSceneState& state = views.states[records];
    memory::PointRecordTable& points = (*views.points)[records & 3];
    SessionViews::TableCopies& copies = views.tables[records];
    RaceCars cars;
    CarCamera car;
    std::uint32_t course_records = 0;
    auto preferences = std::make_unique<Image<blocks::SceneVars::size>>();
    {
        // Held for the copying alone and released at the end of the block, so the scene is set up
        // after the lock is gone.
        std::lock_guard one_view_at_a_time(views.session_reads);
        cars = race_cars(session, race.race_cars);
        car = car_camera_of(view.slot);
        engine_tables::with_payload(engine_tables::Place::live(session.engine_tables),
                                    [&](engine_tables::Payload t) { copies.engine->put_bytes(0, t); });
        copies.material->put_bytes(0, session::read(session.texture_infos)->all());
        course_records = session.course_header.read()->counts.record_count;
        preferences->put_bytes(0, session::read(session.scene_vars)->all());
    }
    const auto material = session::MaterialPlace::copy(ImageCRef<blocks::TextureInfos::size>(copies.material->data()));
    const CourseTables& course = session.course;
    // Refers to the view's own copy of the engine tables, so the drawing reads the state taken
    // under the lock even if the session's tables change meanwhile.
    const engine_tables::Payload tables(copies.engine->data(), engine_tables::payload_size);
    ViewScene scene(view.recorder, view.slot, tables, views.floats, view.fog, scene::view_cuts());
    scene.blank_view = blank_view_of(view.slot);
    scene.width = view.width;
    scene.height = view.height;
    scene.view_slot = view.view;
    scene.recorder_slot = records & 3;
    scene.player_count = race.player_count;
    scene.camera_view = car.camera_view;
    scene.camera.mirror = view.mirror;
    scene.camera.race = car.race;
    scene.camera.car_camera = car.matrix;
    scene.camera.car_point = car.position;
    // 512 is the largest count build_fog_table accepts and gives its full 4096 levels.
    scene.fog_view.entry_count = 512;
    fill_cars(cars, race, scene);
    fill_preferences(*preferences, scene);
    scene.point_tables = {&(*views.points)[0], &(*views.points)[1], &(*views.points)[2], &(*views.points)[3]};

    scene::ViewPlace place = projection_place(view.place, view.width, view.height, car.race.lens);
    // Writes to the outer `place` instead of returning one, so the blank view and make_drawing,
    // which read it later, work with the lens the scene asked for.
    scene.project = [&](float lens, bool) {
        place = projection_place(view.place, view.width, view.height, lens);
        return ok();
    };
    // Taken once, since the centre comes from the origin and size alone and a later lens does not
    // move it.
    scene.centre = {place.centre_x_f, place.centre_y_f};
    // A blank view: one quad of the blank colour over the screen, nothing of the course.
    scene.draw_blank = [&](ViewSceneState& s) {
        // The blank view has records of its own on the stack, because it may run without a
        // CourseDrawing ever being made.
        scene::PolygonWork work;
        scene::PolygonSettings settings;
        draw_calls::fans::SceneContext context;
        draw_calls::fans::ViewReport report;
        report.width = view.width;
        report.height = view.height;
        work.depth_scale = place.inverse_o;
        scene::ViewPlace screen = place;
        return draw_blank_view({work, settings, points, context, report}, screen, view.width, view.height,
                               s.mirror_place, view.recorder);
    };
    // The view slot's place word, taken once the viewed car's snapshot is known to be there.
    scene.view_place = [&]() -> Result<std::int32_t> {
        if (scene.view_slot >= 4) return Error::bad_input(std::string(view_past_four));
        if (view.viewed_car) {
            // The number is checked before it indexes the eight snapshots. A view with no viewed
            // car skips both tests and gives its place word directly.
            if (*view.viewed_car >= 8) return Error::bad_input(std::string(car_past_blocks));
            if (!cars.snapshots[*view.viewed_car]) return Error::bad_input(std::string(snapshot_outside));
        }
        return state.mirror_place;
    };

    const TextureTables textures{material, views.sort_kinds, views.has_faces, views.first_faces, views.face_offsets,
                                 views.object_faces};
    // A view of no loaded course lists no faces.
    scene.course_records = course_records;
    if (scene.course_records != 0 && !course.faces.absent()) {
        scene.textures = &textures;
        scene.course = &course;
    }
    // Copied from the reach fill_preferences has set, so it must stay after that call.
    scene.cells.race_reach = scene.cells.grid_reach;
    scene.cells.course_drawing = scene.camera.course_drawing;

    // The course faces' drawing records, made once the fog and the camera are known (by
    // the sky, or by the listing), with the objects and cars drawn through them.
    std::optional<CourseDrawingInputs> inputs;
    // Declared after `inputs`, so it is destroyed before the inputs it refers to.
    std::unique_ptr<CourseDrawing> drawing;
    ViewDrawers objects(session, views.session_reads, views.objects, tables, material, race, view);
    const auto make_drawing = [&](ViewSceneState& s) {
        // The sky and the listing both call this and whichever comes first makes the drawing. The
        // later call must not replace it, because `objects` has been started on it.
        if (drawing) return;
        std::optional<float> clock;
        // The clock comes from the first car's snapshot and stays empty when that car has none.
        if (cars.snapshots[0]) clock = static_cast<float>(cars.snapshots[0]->i32(snap::step_clock));
        inputs.emplace(CourseDrawingInputs{course, material, place, s.matrices.view, view.fog, scene.cuts,
                                           view.width, view.height, s.camera.position_f, clock, *views.textures});
        drawing = std::make_unique<CourseDrawing>(*inputs, view.recorder, points);
        objects.start(*drawing, s);
    };
    scene.draw_sky = [&](ViewSceneState& s) {
        make_drawing(s);
        return objects.draw_sky(s);
    };
    scene.runs.cars_placed = [&](ViewSceneState&) -> Status {
        // Shadows follow the car objects, and a failure among the objects returns before any
        // shadow is drawn.
        ZELK_TRY(objects.draw_car_objects());
        return objects.draw_car_shadows();
    };
    scene.runs.car_entries = [&](ViewSceneState&) { return objects.file_car_entries(); };
    scene.list_view = [&](ViewSceneState& s) {
        // A view that drew no sky has no drawing yet, and the list below takes its projection from
        // it.
        make_drawing(s);
        ListView list;
        list.points = &points;
        list.project = drawing->point_scene.project;
        list.material = &material;
        return list;
    };
    scene.runs.share = view.share;
    scene.runs.face_runs = face_runs::face_runs_switch();
    scene.runs.list_view = [&](ViewSceneState&) {
        scene::workers::EntryDrawers drawers;
        // Without a drawing the drawers stay empty, since there are no course face records for
        // them to work on.
        if (drawing) {
            drawers.course_face = [&](std::uint32_t face) { return course_faces::draw_course_face(drawing->faces, face); };
            drawers.drawing_mode = &drawing->drawing_mode;
            objects.entry_drawers(drawers, scene.cars_in_view);
        }
        // A run's faces are drawn with records of its own over its recorder and points.
        auto run_faces = [&](draw_calls::DrawRecorder& recorder, scene::PointTable& run_points, PlainSlot&,
                             std::span<const std::uint32_t> items) -> Status {
            if (!inputs) return ok();
            // A fresh CourseDrawing gives the run its own point copy, colours and drawing mode, so
            // private corners written by one run do not land in another's.
            CourseDrawing run(*inputs, recorder, run_points);
            return face_runs::draw_face_run(run.faces, items, 0, items.size());
        };
        return scene::workers::ListView{view.slot, view.recorder, points, drawers, run_faces};
    };
    // With the lists shared with the pool, the viewed car seen from outside is drawn as a piece of
    // its own and joined at its depth-list entry.
    scene.runs.view_scope = [&](scene::workers::ListRuns& runs, std::uint32_t car_place) {
        // A share without a store of its own falls back to the one kept in `views`. view.share
        // itself must be set by the time this runs.
        scene::workers::ScratchStore& store = view.share->store != nullptr ? *view.share->store : views.runs;
        const AsideCarDrawer aside = [&](draw_calls::DrawRecorder& recorder, scene::PointTable& aside_points,
                                         PlainSlot& slot, std::uint32_t item) -> Status {
            if (!inputs) return ok();
            return objects.draw_car_aside(*inputs, recorder, aside_points, slot, scene.cars_in_view, item);
        };
        // Stays an empty function when no inputs were made, which tells the pool code apart from a
        // job that can be built.
        CarJobMaker car_job;
        if (inputs)
            car_job = [&](draw_calls::DrawRecorder& recorder, scene::PointTable& job_points, PlainSlot& slot,
                          std::uint32_t item) {
                return objects.car_job(*inputs, recorder, job_points, slot, scene.cars_in_view, item);
            };
        return run_view_list_on_pool(runs, car_place, store, views.drawing_state, aside, view.beside, car_job);
    };
    // The callbacks run from here, while the locals they refer to are still alive. A failure
    // returns at once, before the debug note and the report.
    ZELK_TRY(draw_view_scene(scene, state));
    // Mirrors and the other views are left out, so the note describes the first view's own camera.
    // The sun is passed on just when it is on the screen.
    if (view.view == 0 && !view.mirror) {
        std::optional<std::array<std::int32_t, 2>> sun;
        if (state.sun.on_screen) sun = state.sun.screen;
        debug::note_first_view(state.matrices.view.m, place.g, {place.centre_x_f, place.centre_y_f}, sun,
                               view.slot.depth_count());
    }
    SessionViewReport out;
    out.place = state.mirror_place;
    out.sun_on_screen = state.sun.on_screen;
    if (view.viewed_car) {
        out.car_present = true;
        out.car = *view.viewed_car;
    }
    // A blank view reports no matrices, and matrices_valid tells the caller not to use the fields.
    if (!state.blank) {
        out.matrices_valid = true;
        out.matrices = {state.matrices.view, state.matrices.rotation, state.matrices.normal, state.sky.view};
    }
    return out;
}

}  // namespace zelk::race::frame_draw
