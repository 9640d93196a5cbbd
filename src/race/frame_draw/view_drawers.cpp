/*
 * Holds one view's drawing state for cars and placed objects, and hands the depth list the
 * callbacks that draw its entries. start() reads the session under the shared mutex and builds the
 * tables, the ViewObjects and the ViewCars; until it has run with race objects present, the
 * drawing methods return ok and do nothing. A car entry can be drawn in place, aside with its work
 * copied back, or as a job with state of its own. All three end in draw_car_if_seen, which is
 * given draw_view_car as its callback.
 */
#include "race/frame_draw/view_drawers.hpp"

#include <algorithm>
#include <memory>

#include "draw_calls/fans/note_clear.hpp"
#include "scene/drawing/car_setup.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race::frame_draw {

// Keeps references and reads nothing yet, so the arguments must outlive this object. A null
// `race_objects` is allowed and leaves start() without effect.
ViewDrawers::ViewDrawers(Session& session, std::mutex& session_reads, const RaceObjects* race_objects, engine_tables::Payload tables,
                         const session::MaterialPlace& material, const RaceViewWords& race, const SessionView& view)
    : session_(session), session_reads_(session_reads), race_objects_(race_objects), tables_(tables), material_(material), race_(race), view_(view) {}

void ViewDrawers::start(CourseDrawing& drawing, ViewSceneState& state) {
    // `objects_` doubles as the "started" mark, so a second call changes nothing. `state` and
    // `drawing` are kept by pointer and must outlive the drawers.
    if (race_objects_ == nullptr || objects_) return;
    state_ = &state;
    drawing_ = &drawing;
    skids_ = std::make_unique<std::array<std::uint8_t, scene::workers::skid_block_size>>();
    CarWakeCounts wake_counts;
    {
        // The lock covers this group of session reads, so the cars, wake counts, object slots,
        // shadows and skids are taken together. It ends with the block, before the objects are
        // built.
        std::lock_guard one_view_at_a_time(session_reads_);
        cars_.emplace(view_car_tables(session_, tables_));
        wake_counts = car_wake_counts(session_);
        car_objects_ = scene::read_car_object_slots(blocks_store::blocks_store_ref(session_)->all());
        placed_light_ = scene::read_placed_object_light(BlockPlace<blocks::SceneVars>::live(session_.scene_vars));
        // Shadow tables are made just when the race record asks for shadows; draw_car_shadows
        // takes their absence as "off".
        if (race_.race_record.car_shadow != 0) shadow_tables_.emplace(view_shadow_tables(session_));
        const auto skids = session::read(session_.skid_block)->all();
        std::copy(skids.begin(), skids.end(), skids_->begin());
    }
    // The values are matched to ViewObjectsSetup's fields by position, so their order must follow
    // its declaration. `cars_` has to be filled by now, as several of them come from it.
    setup_.emplace(ViewObjectsSetup{view_.width, view_.height, view_.fog, &session_.course, &view_.slot, tables_, material_,
                                    state.matrices.view, cars_->lamp_cars, cars_->models, race_.race_cars,
                                    race_.player_count, wake_counts, cars_->handles, race_.race_record,
                                    angle_unit(session_.camera_constants)});
    objects_ = std::make_unique<ViewObjects>(race_objects_->tables, drawing, *setup_);
    // Stays empty when the view follows no car.
    std::optional<std::uint32_t> followed;
    if (auto car = scene::view_car(scene::ViewCarWords{race_.player_cars, race_.player_base}, view_.view)) followed = *car;
    // ViewCars refers to the tables in `cars_` and doesn't copy them, so `cars_` must not be
    // replaced while `view_cars_` exists.
    view_cars_ = std::make_unique<ViewCars>(ViewCars{*cars_, race_objects_->lights, {}, {}, state.matrices.view, followed});
    view_cars_->poses = race_objects_->poses;
    // A course face of base byte 255 is a described object: its bytes are its description.
    drawing.faces.draw_described = [this](std::uint32_t face) -> Status {
        // This callback stays in `drawing` and reaches `objects_` through `this`, so it must not
        // be called after these drawers are gone. A failed read is returned to the caller and
        // nothing is drawn.
        const auto description = ZELK_TRY(course_faces::read_face_bytes(session_.course, face, scene::description_size));
        return objects_->draw_described(description);
    };
    // The recorder is held by reference. Copies of this ViewCars would go on noting clears there,
    // which is why the aside and job paths set a `note_clear` of their own.
    view_cars_->note_clear = [&recorder = view_.recorder](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        draw_calls::fans::note_clear(recorder, x0, y0, x1, y1);
    };
}

Status ViewDrawers::draw_sky(ViewSceneState& state) {
    return objects_ ? objects_->draw_sky(state.sky.view) : ok();
}

Status ViewDrawers::file_car_entries() {
    if (!view_cars_) return ok();
    // The matrix copied in start() may be out of date by now, so it is taken again before filing
    // and car drawing use it.
    view_cars_->view_matrix = state_->matrices.view;
    scene::workers::SkidView skid{drawing_->path, state_->matrices.view};
    skid.skids_off = race_.race_record.skids_off;
    skid.mask = scene::workers::view_player_mask(race_.game_mode, view_.view, 0, race_.player_count >= 3);
    // Skid marks come first, and a failure here returns before a car is filed.
    ZELK_TRY(scene::workers::draw_skid_marks(*skids_, skid));
    return frame_draw::file_car_entries(*view_cars_, race_.race_cars, view_.slot);
}

// The slots, handles and light are those start() read; the player count, game mode and view number
// are passed along for choosing among the objects.
Status ViewDrawers::draw_car_objects() {
    if (!objects_) return ok();
    scene::PlacedObjectChoice choice;
    choice.player_count = race_.player_count;
    choice.game_mode = static_cast<std::int32_t>(race_.game_mode);
    choice.view_byte = static_cast<std::uint8_t>(view_.view);
    choice.three_players = race_.player_count >= 3;
    return objects_->draw_car_objects(car_objects_, cars_->handles, choice, placed_light_);
}

Status ViewDrawers::draw_car_shadows() {
    // Either no race objects or the shadow setting being off ends here with ok.
    if (!objects_ || !shadow_tables_) return ok();
    ViewShadows shadows{*drawing_, session_.course, *shadow_tables_, *cars_, {}, race_.race_cars, placed_light_};
    {
        // Unlike the tables, the draw words are read from the plain slot at this moment, one per
        // car at 4-byte steps. The read object is gone before the shadows are drawn.
        auto words = view_.slot.read<PlainCell::CarDraw>();
        for (std::uint32_t car = 0; car < 8; ++car) shadows.draw_words[car] = words->u32(4 * car);
    }
    return draw_view_car_shadows(shadows);
}

// Sets the car, flare and lamp callbacks, or leaves `drawers` untouched before start(). They hold
// `this`, and the car callback also holds `cars` by reference, so both must live as long as the
// callbacks are used.
void ViewDrawers::entry_drawers(scene::workers::EntryDrawers& drawers, const CarsInView& cars) {
    if (!objects_) return;
    drawers.car = [this, &cars](std::uint32_t item) {
        // The cone test is given the first 15 of the matrix's 16 floats and the first screen
        // widening factor. The drawing is passed as a callback, so draw_car_if_seen decides
        // whether it runs.
        const CarSeenView seen{std::span<const float, 15>(state_->matrices.view.m.data(), 15),
                               screen_widening(view_.width, view_.height)[0],
                               [this](std::uint32_t car) { return draw_view_car(*view_cars_, *objects_, car); }};
        return draw_car_if_seen(cars, seen, seen_, view_.slot, item);
    };
    drawers.flare = [this](std::uint32_t flare, const scene::workers::EntrySource&) {
        return draw_flare(*view_cars_, *objects_, flare);
    };
    // A lamp at its scene point, its strength the scale and its colour the draw word.
    drawers.lamp = [this](std::uint32_t n) -> Status {
        // The mask keeps the index within 0 to 15, so entry 17 takes lamp 1.
        const Lamp& lamp = state_->lamps.lamps[n & 15];
        const auto at = ZELK_TRY(scene_points::point_at(session_.course, drawing_->copy, lamp.point,
                                                        "scene::workers::draw_list_entry"));
        PointObject object;
        object.number = race_objects_->lights.lamp_object;
        object.position = {at[0], at[1], at[2]};
        // The product is formed unsigned so that a large strength wraps and can't overflow a
        // signed number. A strength of 100 gives a scale of 800.
        object.scale = static_cast<std::int32_t>(static_cast<std::uint32_t>(lamp.strength) * 8);
        object.draw_word = lamp.colour;
        return objects_->draw_at_point(object);
    };
}

// Runs on the view's own thread of work: it reads the state the lists have left and writes the
// result back, so no other drawing of this view may run meanwhile.
Status ViewDrawers::draw_car_aside(const CourseDrawingInputs& inputs, draw_calls::DrawRecorder& recorder,
                                   memory::PointRecordTable& points, PlainSlot& slot, const CarsInView& cars,
                                   std::uint32_t item) {
    if (!objects_) return ok();
    CourseDrawing aside(inputs, recorder, points);
    aside.work = drawing_->work;
    aside.settings = drawing_->settings;
    aside.copy = drawing_->copy;
    aside.report = drawing_->report;
    aside.drawing_mode = drawing_->drawing_mode;
    // A copy of the set-up, so that pointing it at the piece's slot leaves the view's own slot in
    // place.
    ViewObjectsSetup setup = *setup_;
    setup.slot = &slot;
    ViewObjects objects(race_objects_->tables, aside, setup);
    objects.take_work(*objects_);
    ViewCars view_cars = *view_cars_;
    view_cars.note_clear = [&recorder](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        draw_calls::fans::note_clear(recorder, x0, y0, x1, y1);
    };
    const CarSeenView seen{std::span<const float, 15>(state_->matrices.view.m.data(), 15),
                           screen_widening(view_.width, view_.height)[0],
                           [&](std::uint32_t car) { return draw_view_car(view_cars, objects, car); }};
    // `seen_` is the view's own and is passed directly, so it needs no copying back, unlike the
    // work below.
    Status drawn = draw_car_if_seen(cars, seen, seen_, slot, item);
    // The view's work goes on from the piece's.
    drawing_->work = aside.work;
    // These are handed back even if drawing failed, but after a failure the drawing mode is reset
    // to 0 and the piece's mode is dropped.
    drawing_->settings = aside.settings;
    drawing_->copy = std::move(aside.copy);
    drawing_->report = aside.report;
    drawing_->drawing_mode = drawn.ok() ? 0 : aside.drawing_mode;
    objects_->take_work(objects);
    view_cars_->light_work = view_cars.light_work;
    view_cars_->flares = view_cars.flares;
    return drawn;
}

namespace {

// What a car job draws with, all its own: the course drawing records over the job's recorder
// and points, the objects' set-up over the job's plain slot, the objects and the cars.
struct CarJob {
    // `drawing` is built over the member `inputs`, not the argument, so the caller's inputs may go
    // away once the job is made. `cars` is a copy that still refers to the view's car tables and
    // light settings.
    CarJob(const CourseDrawingInputs& in, draw_calls::DrawRecorder& recorder, memory::PointRecordTable& points,
           const ViewObjectsSetup& view_setup, PlainSlot& slot, const scene::ObjectScene& tables, const ViewCars& view_cars)
        : inputs(in), drawing(inputs, recorder, points), setup(view_setup), objects(tables, drawing, with_slot(setup, slot)),
          cars(view_cars) {}

    // Sets the slot while the members are being initialised, so that `objects` never sees the
    // view's slot.
    static const ViewObjectsSetup& with_slot(ViewObjectsSetup& setup, PlainSlot& slot) {
        setup.slot = &slot;
        return setup;
    }

    // Members are built in this order: `drawing` needs `inputs`, and `objects` needs both
    // `drawing` and `setup`. Moving a declaration would use a member before it exists.
    CourseDrawingInputs inputs;
    CourseDrawing drawing;
    ViewObjectsSetup setup;
    ViewObjects objects;
    ViewCars cars;
    CarsInView seen_cars;
    CarSeenWork seen;
    x87::Matrix4 view_matrix;
    double widening = 1.0;
};

}  // namespace

// Copies the view's state now and returns a function that draws later. `recorder`, `points` and
// `slot` are held by reference, and the car tables belong to these drawers, so all of them must
// outlive the job.
std::function<Status()> ViewDrawers::car_job(const CourseDrawingInputs& inputs, draw_calls::DrawRecorder& recorder,
                                             memory::PointRecordTable& points, PlainSlot& slot, const CarsInView& cars,
                                             std::uint32_t item) {
    if (!objects_) return [] { return ok(); };
    // Shared ownership keeps the job alive inside a copyable std::function. Copies of the function
    // share one CarJob and so must not run at the same time.
    auto job = std::make_shared<CarJob>(inputs, recorder, points, *setup_, slot, race_objects_->tables, *view_cars_);
    job->drawing.work = drawing_->work;
    job->drawing.settings = drawing_->settings;
    job->drawing.copy = drawing_->copy;
    job->drawing.report = drawing_->report;
    job->drawing.drawing_mode = drawing_->drawing_mode;
    job->objects.take_work(*objects_);
    job->objects.scene.course_read_only = true;
    job->cars.note_clear = [&recorder](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        draw_calls::fans::note_clear(recorder, x0, y0, x1, y1);
    };
    // The seen cars, the seen work, the matrix and the widening are copied too, so the job doesn't
    // read `state_` or `seen_` while the view moves on.
    job->seen_cars = cars;
    job->seen = seen_;
    job->view_matrix = state_->matrices.view;
    job->widening = screen_widening(view_.width, view_.height)[0];
    return [job, &slot, item] {
        const CarSeenView seen{std::span<const float, 15>(job->view_matrix.m.data(), 15), job->widening,
                               [&](std::uint32_t car) { return draw_view_car(job->cars, job->objects, car); }};
        return draw_car_if_seen(job->seen_cars, seen, job->seen, slot, item);
    };
}

}  // namespace zelk::race::frame_draw
