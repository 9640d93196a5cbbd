/*
 * Gathers what one view needs to know of the race's eight cars, then files and draws them.
 * view_car_tables copies the session's data into a ViewCarTables, and the other functions work
 * from that copy through a ViewCars. file_car_entries must run before draw_flare, because filing
 * fills the flare tables that draw_flare reads. draw_view_car needs the snapshot fields and
 * refuses to draw without them, while filing passes on whatever light snapshots there are.
 */
#include "race/frame_draw/view_cars.hpp"

#include <cstring>

#include "scene/drawing/car_snapshot_fields.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"

namespace zelk::race::frame_draw {

namespace {

namespace snap = frame_view::snapshot_at;

// The snapshot's words the car lights read by their places: the light word and light distance.
constexpr std::size_t light_word_at = 344, light_distance_at = 348;
// The car-parts record's part switches of the light flares and its headlight strength.
constexpr std::size_t part_switches_at = 460, headlight_strength_at = 456;

Error view_cars_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Reads sixteen consecutive floats, 4 bytes apart, in the order Matrix4 stores them: entry 5 comes
// from byte at + 20.
x87::Matrix4 matrix_at(ImageCRef<snapshot::record_size> record, std::size_t at) {
    x87::Matrix4 m;
    for (std::size_t k = 0; k < 16; ++k) m.m[k] = record.f32(at + 4 * k);
    return m;
}

// Fills the tables in place. With no snapshots present it returns at once, so `fields` and all
// `lights` stay empty, which later code takes as "no snapshot" and not as an error.
void read_snapshots(Session& session, ViewCarTables& cars) {
    auto table = session.frame.snapshots.read();
    if (!frame_view::snapshots_present(*table)) return;
    if (auto fields = scene::car_snapshot_table(*table)) cars.fields = *fields;
    for (std::uint32_t n = 0; n < 8; ++n) {
        auto record = frame_view::snapshot_in(*table, n);
        // A car without a record keeps an empty light and a default lamp car; the other cars are
        // still read.
        if (!record) continue;
        scene::workers::CarLightSnapshot light;
        for (std::size_t k = 0; k < 3; ++k) light.position[k] = record->i32(snap::position + 4 * k);
        light.matrix = matrix_at(*record, snap::crash_matrix);
        light.model = record->i32(snap::car_kind);
        light.light_word = record->u32(light_word_at);
        light.light_distance = record->f32(light_distance_at);
        cars.lights[n] = light;

        scene::LampCar& lamp = cars.lamp_cars[n];
        lamp.position = light.position;
        lamp.inverse_matrix = matrix_at(*record, snap::car_inverse_matrix);
        lamp.lights_on = record->u8(snap::lights_on);
    }
}

// One word of a car's parts record. The records lie end to end, so car 2's headlight strength is
// at 2 * car_parts_size + 456. The bytes are copied out because a byte vector promises no word
// alignment. Neither car nor offset is checked here.
std::uint32_t parts_word(const ViewCarTables& cars, std::uint32_t car, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, cars.parts.data() + car * blocks::car_parts_size + at, 4);
    return word;
}

}  // namespace

// Builds the tables by value, so a view keeps drawing from one state of the cars even if the
// session changes later. The store and the parts are each read in a scope of their own, so one
// read object is gone before the next is made.
ViewCarTables view_car_tables(Session& session, engine_tables::Payload tables) {
    ViewCarTables cars;
    {
        auto store = blocks_store::blocks_store_ref(session);
        for (std::uint32_t n = 0; n < 8; ++n)
            cars.handles[n] = store->u32(blocks_store::word_at(blocks_store::car_places_word + n));
        cars.store_words.resize(blocks::BlocksStore::size / 4);
        for (std::size_t w = 0; w < cars.store_words.size(); ++w) cars.store_words[w] = store->u32(4 * w);
    }
    {
        const auto parts = session::read(session.car_parts)->all();
        cars.parts.assign(parts.begin(), parts.end());
    }
    read_snapshots(session, cars);
    // The strength comes from the parts record, not the snapshot, so cars without a snapshot get
    // theirs too.
    for (std::uint32_t n = 0; n < 8; ++n) cars.lamp_cars[n].headlight_strength = parts_word(cars, n, headlight_strength_at);
    // Models are indexed by car number, not by place: if the handle in place 2 names car 5,
    // models[5] is set. A car that no handle names stays empty, whereas a placed car without
    // snapshots gets model 0, so the two cases remain distinct.
    for (const std::uint32_t handle : cars.handles) {
        const auto car = blocks_store::handle_car(handle);
        if (!car || *car > 7) continue;
        cars.models[*car] = cars.fields ? (*cars.fields)[*car].car_kind : 0;
    }
    cars.sine_table.resize(engine_tables::sine_entries);
    for (std::uint32_t i = 0; i < engine_tables::sine_entries; ++i) cars.sine_table[i] = engine_tables::sine_entry(tables, i);
    return cars;
}

// Puts the settings, the view matrix and the cars' tables into one CarLightScene and lets
// add_car_lights file from it. The view matrix must already be the current one in `cars`.
Status file_car_entries(ViewCars& cars, std::uint32_t race_cars, PlainSlot& slot) {
    const CarLightSettings& s = cars.settings;
    scene::workers::CarLightScene scene;
    scene.lights_on = s.car_lights;
    scene.mode = s.mode;
    scene.headlight = s.headlight;
    scene.extra_lights = s.extra_lights;
    scene.view_light_distance = s.view_light_distance;
    scene.view_matrix = cars.view_matrix;
    scene.race_cars = race_cars;
    scene.places = cars.cars.handles;
    scene.snapshots = cars.cars.lights;
    for (std::uint32_t n = 0; n < 8; ++n)
        std::memcpy(scene.part_switches[n].data(), cars.cars.parts.data() + n * blocks::car_parts_size + part_switches_at,
                    scene.part_switches[n].size());
    scene.light_records = s.light_records;
    // Flares start afresh with each filing; without this, those of an earlier call would still be
    // counted.
    cars.flares.count = 0;
    return scene::workers::add_car_lights(scene, cars.light_work, cars.flares, slot);
}

Status draw_view_car(ViewCars& cars, ViewObjects& objects, std::uint32_t car) {
    // Both checks come before the first use of `fields`, since an empty optional or a car number
    // above 7 would be read out of bounds below.
    if (!cars.cars.fields) return view_cars_refused(snapshot_outside);
    if (car > 7) return view_cars_refused(car_past_blocks);
    // The clear has to come before the car is drawn, or it would wipe depth the car itself had
    // just written.
    if (scene::car_needs_depth_clear(false, (*cars.cars.fields)[car], cars.depth_clear_word))
        scene::clear_car_depth(cars.depth_clear, objects.work(), cars.note_clear);
    scene::CarDrawInputs in;
    in.current_car = car;
    in.snapshots = *cars.cars.fields;
    in.parts_records = cars.cars.parts;
    in.store_words = cars.cars.store_words;
    in.sine_table = cars.cars.sine_table;
    in.view = cars.view_matrix;
    in.shine_distance = objects.race_record().shine_distance;
    in.car_shine_level = objects.scene.car_shine_level;
    in.gauge_word = objects.race_record().gauge_word;
    // The plain slot's pose index: no step of the race sets it, so every car takes entry 0.
    in.pose.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    in.poses = cars.poses;
    in.pose_index = 0;
    in.angle_unit = objects.angle_unit();
    in.view_car = cars.view_car;
    return objects.draw_car(in);
}

// The flare tables hold one property per row and one flare per column: rows 0 to 2 are the
// position, 3 the draw word, 4 the scale and 5 the object number. Columns run from 0 to 255, so a
// larger number is refused before the lookup.
Status draw_flare(const ViewCars& cars, ViewObjects& objects, std::uint32_t flare) {
    if (flare > 255) return view_cars_refused(scene::workers::flare_past_tables);
    const auto& t = cars.flares.tables;
    PointObject object;
    object.number = t[5][flare];
    object.position = {static_cast<std::int32_t>(t[0][flare]), static_cast<std::int32_t>(t[1][flare]),
                       static_cast<std::int32_t>(t[2][flare])};
    object.draw_word = t[3][flare];
    object.scale = static_cast<std::int32_t>(t[4][flare]);
    return objects.draw_at_point(object);
}

}  // namespace zelk::race::frame_draw
