/*
 * Draws the race cars' shadows for one view by handing view data to the scene's shadow pass
 * through callbacks. view_shadow_tables must run first, since the draw takes car blocks, counts,
 * unit factor and darkness from that copy and not from the session. draw_view_car_shadows then
 * fills two sets of callbacks: the scene's turn a pointer place into a car's block, parts and
 * snapshot place, and the lay's read and write scene points and find ground heights. The scene's
 * draw_car_shadow callback joins the two sets, and the lay and the last ground height are shared
 * by all the shadows of the view.
 */
#include "race/frame_draw/view_shadows.hpp"

#include <algorithm>
#include <cstring>

#include "physics/ground.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/shadows/draw_car_shadow.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/course_header.hpp"

namespace zelk::race::frame_draw {

namespace {

constexpr std::string_view shadow_caller = "car_shadow::lay_on_record";
constexpr float shadow_angle_floor = 0.0f;  // an angle before the farthest point's goes round once more
constexpr float shadow_height_lift = 0.0f;  // the corners are thrown from their own height

// Point n of the view's copy of the scene points written: the copy first grown to reach it, the
// course's own points it grows over taken from the shared table.
void write_copy_point(const CourseTables& course, scene_points::PointOverlay& copy, std::uint32_t n,
                      const car_shadow::ScenePoint& place) {
    // A point takes 12 bytes, so writing point 150 needs 151 x 12 = 1812 bytes.
    const std::size_t end = (std::size_t{n} + 1) * 12;
    if (copy.bytes.size() < end) {
        const std::size_t old = copy.bytes.size();
        copy.bytes.resize(end, 0);
        const std::size_t table = course.scene_points.absent() ? 0 : course.scene_points.byte_length();
        if (table > old) {
            // With 120 bytes held, a table of 1200 and an end of 1812, 1080 bytes come from the
            // table and the last 612 stay zero. A failed read leaves the whole new stretch zero.
            const std::size_t count = std::min(end, table) - old;
            if (auto bytes = shared_table::read_bytes(course.scene_points, old, count); bytes && *bytes)
                std::memcpy(copy.bytes.data() + old, (*bytes)->data(), count);
        }
    }
    std::memcpy(copy.bytes.data() + std::size_t{n} * 12, place.data(), 12);
}

// The car that pointer place `place` (0..7) names, or none for an empty place.
std::optional<std::uint32_t> shadow_place_car(const ViewCarTables& cars, std::uint32_t place) {
    if (place >= cars.handles.size() || cars.handles[place] == 0) return std::nullopt;
    return blocks_store::checked_handle_car(cars.handles[place]);
}

}  // namespace

ViewShadowTables view_shadow_tables(Session& session) {
    ViewShadowTables tables;
    {
        const auto blocks = blocks_store::car_blocks_ref(session);
        const auto all = blocks->all();
        tables.car_blocks.assign(all.begin(), all.end());
    }
    tables.kinds = *session.record_cells.read();
    {
        // Both values come from one read of the header, so they describe the same course.
        const auto header = session.course_header.read();
        tables.counts = header->counts;
        tables.point_base = header->scene_point_count();
    }
    tables.unit_factor = session.physics_constants.at(constants::unit_factor);
    tables.darkness = session::read(session.scene_vars)->u32(prefs::shadow_alpha);
    return tables;
}

Status draw_view_car_shadows(const ViewShadows& view) {
    CourseDrawing& d = view.drawing;
    const ViewCarTables& cars = view.cars;
    // The shadows change the drawing's work and settings, so both are copied here to be put back
    // at the end.
    const scene::PolygonWork kept_work = d.work;
    const scene::PolygonSettings kept_settings = d.settings;

    // The ground under a corner; off every face, the height last found.
    scene_points::PointOverlay shared_points;
    // The search gets its own empty overlay and not d.copy, so the points the shadows write can't
    // become ground for later corners.
    physics::GroundView ground{view.course, shared_points, view.tables.unit_factor};
    std::int32_t last_height = 0;
    car_shadow::ShadowLay lay{d.path, view.course};
    lay.base = view.tables.point_base;
    lay.point = [&](std::uint32_t n) { return scene_points::point_at(view.course, d.copy, n, shadow_caller); };
    lay.write_point = [&](std::uint32_t n, const car_shadow::ScenePoint& place) -> Status {
        write_copy_point(view.course, d.copy, n, place);
        return ok();
    };
    lay.ground_height = [&](std::int32_t x, std::int32_t z) -> Result<std::int32_t> {
        physics::GroundQuery query;
        query.x = x;
        query.z = z;
        // A miss leaves last_height alone: if one corner finds 500 and the next finds no face,
        // both get 500.
        if (ZELK_TRY(physics::ground_in(ground, view.tables.kinds, view.tables.counts, 0, query))) last_height = query.height;
        return last_height;
    };

    scene::CarShadowsScene scene;
    scene.race_car_count = view.race_cars;
    scene.light_shadow = 0;  // no record asks for the shadow along the scene's light
    scene.light_elevation = view.light.elevation;
    scene.draw_words = view.draw_words;
    scene.car_block_place = [&](std::uint32_t place) {
        const auto car = shadow_place_car(cars, place);
        return car && *car < blocks::car_count;
    };
    scene.block_at_place = [&](std::uint32_t place) -> Result<std::span<const std::uint8_t, blocks::car_size>> {
        const auto car = shadow_place_car(cars, place);
        // Car n needs (n + 1) blocks' worth of bytes, so an index past the copied blocks gives an
        // error and not a span over foreign memory.
        if (!car || (*car + 1) * blocks::car_size > view.tables.car_blocks.size()) return Error::bad_input("a car's block");
        return std::span<const std::uint8_t, blocks::car_size>(view.tables.car_blocks.data() + *car * blocks::car_size,
                                                               blocks::car_size);
    };
    scene.snapshot_place = [&](std::uint32_t place) -> Result<std::uint32_t> {
        if (const auto car = shadow_place_car(cars, place)) return *car;
        return Error::bad_input("no car block's place for a snapshot");
    };
    scene.parts_of = [&](std::uint32_t car) {
        // This callback returns a plain span and has no error to give, so a bad index stops the
        // program.
        if ((car + 1) * blocks::car_parts_size > cars.parts.size()) panic("a car's parts past the records");
        return std::span<const std::uint8_t, blocks::car_parts_size>(cars.parts.data() + car * blocks::car_parts_size,
                                                                     blocks::car_parts_size);
    };
    scene.draw_car_shadow = [&](const scene::CarShadowList& list, const scene::CarShadowSource& source,
                                const x87::Matrix4& matrix, std::int32_t elevation) -> Status {
        // The lay is reused from shadow to shadow, so its offset must be set from this list before
        // each draw.
        lay.height_offset = list.height_offset;
        const car_shadow::ShadowCar car = car_shadow::shadow_car_of(source, list.corner_count, matrix);
        // Without this reset, a first corner off every face would take the height of the shadow
        // drawn before.
        last_height = 0;
        car_shadow::ShadowDraw draw{lay, view.tables.counts.record_count, view.tables.darkness};
        const car_shadow::ShadowLight light{elevation, view.light.heading, shadow_height_lift, view.tables.unit_factor,
                                            shadow_angle_floor};
        return car_shadow::draw_car_shadow(draw, car, light);
    };

    scene::CarShadowList list;
    auto source = std::make_unique<scene::CarShadowSource>();
    // The status is kept and not returned at once, so that work and settings are restored after a
    // failed draw too.
    const Status drawn = scene::draw_car_shadows(scene, list, *source, d.path.recorder);
    d.work = kept_work;
    d.settings = kept_settings;
    return drawn;
}

}  // namespace zelk::race::frame_draw
