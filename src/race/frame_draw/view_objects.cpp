#include "race/frame_draw/view_objects.hpp"

#include <algorithm>

#include "draw_calls/states/states.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/base/math/turns.hpp"
#include "scene/drawing/described_objects.hpp"
#include "scene/drawing/vertex_light.hpp"

namespace zelk::race::frame_draw {

namespace {

constexpr std::uint32_t depth_write_state = 14;
constexpr std::uint32_t full_light = 255;
constexpr std::uint32_t no_texture = 0xFFFFFFFF;
constexpr std::uint32_t lit_type = 2;  // one pass, the vertices' lit colours
// Then the second layer blended over it by the vertices' second-layer alphas.
constexpr std::uint32_t layered_type = 3;

// Each vertex's fog byte from the view's fog table by its depth, or the table's end value while
// the sky is drawn (drawing mode 4).
Status fog_polygon(scene::PointTable& points, const scene::PolygonWork& work, const scene::FogLevels& fog,
                   std::uint32_t drawing_mode) {
    std::array<std::uint32_t, scene::list_room> entries{};
    const auto n = static_cast<std::uint32_t>(std::clamp<std::int32_t>(work.vertex_count, 0, static_cast<std::int32_t>(scene::list_room)));
    for (std::uint32_t k = 0; k < n; ++k) entries[k] = points.u32(scene::list_cell_at(k));
    return scene::fog_vertices(points, work, std::span(entries).first(n), fog, drawing_mode);
}

constexpr std::size_t first_wake_word = 396;

}  // namespace

CarWakeCounts car_wake_counts(Session& session) {
    CarWakeCounts counts{};
    const auto cars = blocks_store::car_blocks_ref(session);
    for (std::size_t car = 0; car < counts.size(); ++car)
        for (std::size_t k = 0; k < counts[car].size(); ++k)
            counts[car][k] = cars->i32(car * blocks::car_size + 4 * (first_wake_word + k));
    return counts;
}

ViewObjects::ViewObjects(const scene::ObjectScene& race_tables, CourseDrawing& drawing, const ViewObjectsSetup& setup)
    : scene(race_tables), drawing_(drawing), setup_(setup) {
    scene.fog_levels = std::span<const std::uint8_t>(setup.fog.levels.data(), setup.fog.levels.size());
    scene.fog_length = setup.fog.length;
    scene.screen_x_limit = static_cast<float>(setup.width);
    scene.screen_y_limit = static_cast<float>(setup.height);
    scene.course = setup.course;
    scene.course_point_count = drawing.point_scene.course_points;
    scene.plain_slot = setup.slot;
    scene.race_objects = 1;
    scene.car_count = setup.race_cars;
    scene.player_count = setup.player_count;
    scene.shine_switch = setup.race_record.shine_switch;
    scene.view_kind = setup.race_record.view_kind;
    scene.view_mode = setup.race_record.view_mode;
    scene.car_snapshots = setup.cars;
    scene.car_models = setup.car_models;
    for (std::size_t n = 0; n < kinds_.size() && n < scene.kinds.size(); ++n)
        kinds_[n] = static_cast<std::int32_t>(scene.kinds[n]);
    scene::reset_view_work(view_work);
}

void ViewObjects::take_work(const ViewObjects& from) {
    *fields = *from.fields;
    view_work = from.view_work;
    object_work = from.object_work;
    light_work = from.light_work;
    draw_word = from.draw_word;
    kinds_ = from.kinds_;
    fog_mode_ = from.fog_mode_;
}

scene::ObjectDraw ViewObjects::object_draw() {
    scene::ObjectSteps steps;
    // The face's polygon comes to the fans clipped: what is left is fanned into the view's drawing,
    // in its vertices' lit colours over its face texture, if it has one, and with its second layer
    // on (a shiny face's shine, a faded face's own texture) that layer blended over it.
    steps.emit = [this](scene::ObjectDraw& d) -> Status {
        scene::PolygonWork& w = d.work;
        scene::PolygonSettings& settings = drawing_.path.draw.settings;
        const std::uint32_t kept = settings.type, kept_tint = w.tint;
        const bool textured = w.face_texture != no_texture;
        const bool second = w.layer_flags[1] != 0 && w.second_texture != no_texture;
        settings.type = second ? layered_type : lit_type;
        w.layer_texture = {textured ? static_cast<std::int32_t>(w.face_texture) : 0,
                           second ? static_cast<std::int32_t>(w.second_texture) : 0};
        w.layer0_needed = textured && (!second || w.layer_flags[0] != 0) ? 1 : 0;
        w.layer1_present = second ? 1 : 0;
        w.tint = scene::white;  // an object's colours are its own, not the course's tint
        scene::keep_made_vertices_in_clip(d.points, w, d.view);
        ZELK_TRY(fog_polygon(d.points, w, drawing_.fog, fog_mode_));
        const Status fanned = draw_calls::fans::polygon_to_fan(drawing_.path.draw, drawing_.path.recorder);
        settings.type = kept;
        w.tint = kept_tint;
        return fanned;
    };
    steps.set_depth_writes = [this](bool on) {
        draw_calls::states::set_state(drawing_.path.recorder, on ? 1 : 0, depth_write_state);
    };
    steps.project_course_point = drawing_.point_scene.project;
    steps.wake_count = [this](std::uint32_t counter) {
        return scene::face_wake_count(fields->car_place, setup_.car_pointers, setup_.wake_counts, counter);
    };
    // Shared random words are stepped in the serial order of the view slots.
    steps.wait_for_turn = [] { sync::wait_for_turn(); };
    // A vertex normal shaded against the object's light direction, times its light strength.
    steps.normal_intensity = [](const scene::ObjectDraw& d) {
        scene::VertexLightWork light;
        light.vertex = d.fields.vertex_normal;
        light.stored = d.fields.light_vector;
        return scene::vertex_light_level(light, static_cast<std::int32_t>(d.fields.light_strength));
    };
    // A described object is placed by its kind at its anchor, turned by its turns and spin.
    steps.place_described_object = [this](scene::ObjectDraw& d) -> Status {
        scene::ObjectFields& f = d.fields;
        object_work.position = f.object_position;
        object_work.scale = 16;
        object_work.heading = static_cast<std::int32_t>(f.object_turns[0]);
        object_work.tilt = static_cast<std::int32_t>(f.object_turns[1]);
        object_work.tilt_axis = static_cast<std::int32_t>(f.object_turns[2]);
        object_work.second_axis = static_cast<std::int32_t>(f.object_spin[0]);
        object_work.second_tilt = static_cast<std::int32_t>(f.object_spin[1]);
        object_work.extra_turn = static_cast<std::int32_t>(f.object_spin[2]);
        scene::set_object_levels({view_work, object_work, light_work}, static_cast<std::int32_t>(f.light_index_low),
                                 static_cast<std::int32_t>(f.light_index_high), static_cast<std::int32_t>(f.light_index),
                                 static_cast<std::int32_t>(f.light_strength));
        light_work.drawing_mode = 2;
        view_work.view = setup_.view_matrix;
        const scene::PlacementScene placement{setup_.tables, kinds_, setup_.material, f.object_number, {}, setup_.angle_unit};
        ZELK_TRY(scene::place_object(placement, {view_work, object_work, light_work}));
        f.matrix = view_work.object_view;
        f.light_vector = light_work.light_vector;
        return ok();
    };
    return scene::ObjectDraw{scene, *fields, drawing_.path.draw.points, drawing_.work, drawing_.clip, std::move(steps)};
}

Status ViewObjects::draw_sky(const x87::Matrix4& sky_view) {
    scene::ObjectFields& f = *fields;
    f.object_number = sky_object;
    f.object_mode = 0;
    f.object_class = 0;
    f.object_position = {0, 0, 0};
    f.matrix = sky_view;
    f.light_index_low = f.light_index_high = f.light_index = full_light;
    f.light_angles = {0, 0};
    f.light_byte = 0;
    scene::ObjectDraw draw = object_draw();
    fog_mode_ = sky_drawing_mode;
    const Status drawn = scene::draw_object(draw, scene::DescriptionSource{2, 0, {}});
    fog_mode_ = 0;
    return drawn;
}

Status ViewObjects::draw_at_point(const PointObject& object) {
    object_work.position = object.position;
    object_work.scale = object.scale;
    light_work.drawing_mode = object.drawing_mode;
    view_work.view = setup_.view_matrix;
    draw_word = object.draw_word;
    const scene::PlacementScene placement{setup_.tables, kinds_, setup_.material, object.number, {}, setup_.angle_unit};
    ZELK_TRY(scene::place_object(placement, {view_work, object_work, light_work}));

    scene::ObjectFields& f = *fields;
    f.object_number = object.number;
    f.object_mode = 0;
    f.object_class = 0;
    f.object_position = object.position;
    f.matrix = view_work.object_view;
    f.light_vector = light_work.light_vector;
    f.light_byte = 0;
    scene::ObjectDraw draw = object_draw();
    return scene::draw_object(draw, scene::DescriptionSource{2, 0, {}});
}

Status ViewObjects::draw_described(std::span<const std::uint8_t> description) {
    scene::ObjectFields& f = *fields;
    f.object_mode = 2;
    scene::ObjectDraw draw = object_draw();
    const Status drawn = scene::draw_object(draw, scene::DescriptionSource{1, 0, description});
    f.object_mode = 0;
    return drawn;
}

Status ViewObjects::draw_car(const scene::CarDrawInputs& in) {
    fields->car_place = in.current_car;
    // The car's drawing word, which the view set for each race car before its cars are drawn,
    // chooses the parts the car shows (from outside: the mask of its model's word 72).
    scene::CarDrawInputs car = in;
    if (setup_.slot && in.current_car < blocks::car_count)
        car.draw_flags = setup_.slot->read<PlainCell::CarDraw>()->u32(4 * std::size_t{in.current_car});
    scene::ObjectDraw draw = object_draw();
    return scene::car_draw(draw, car);
}

Status ViewObjects::draw_car_objects(std::span<const scene::CarObjectSlot, scene::car_object_slot_count> slots,
                                     std::span<const std::uint32_t, 8> car_pointers,
                                     const scene::PlacedObjectChoice& choice, const scene::PlacedObjectLight& light) {
    view_work.view = setup_.view_matrix;
    scene::PlacedObjectsView placed{*fields, view_work, draw_word, [this]() -> Status {
                                        // Placed already: its faces are drawn as a plain object's.
                                        fields->object_mode = 0;
                                        scene::ObjectDraw draw = object_draw();
                                        return scene::draw_object(draw, scene::DescriptionSource{2, 0, {}});
                                    }};
    return scene::draw_placed_objects(slots, car_pointers, choice, light, placed);
}

}  // namespace zelk::race::frame_draw
