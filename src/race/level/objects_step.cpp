/*
 * Fills the object list with the kinds a race needs, has those objects loaded, then turns each car
 * object's points into the collision arrays of its car block. The course slots are filled first
 * because that clears the whole list, the car slots next, and the collision work last because it
 * uses the point counts and first points of the loaded slots. The coordinates stay integers
 * through the raise and the sorts, and become floats only when they are scaled for the car block.
 */
#include "race/level/objects_step.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <vector>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/list_object_textures.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/view_helpers.hpp"
#include "zelk/core/scene/point_sort.hpp"

namespace zelk::race {
namespace {


constexpr std::uint32_t fixed_kinds[] = {207, 121, 204, 205, 200, 201, 202, 203};
constexpr std::size_t objects_step_car_model_word = 48;
// Byte offsets in a car block of three arrays of 64 floats, 256 bytes each, lying end to end: 2100
// + 256 = 2356 and 2356 + 256 = 2612.
constexpr std::size_t car_points_x = 2100, car_points_y = 2356, car_points_z = 2612;
constexpr std::size_t car_point_count = 472;
// An object may have up to 64 points but only the first 61 are used, which leaves room in the 64
// places for the two base points added later.
constexpr std::uint32_t most_points = 64, most_taking_part = 61;
constexpr std::int32_t raise = 0x50000;

void objects_trace(std::string_view piece, bool end_line = false) {
    logfile::write_line(piece, end_line, 1);
}

std::int32_t car_model(Session& session, std::uint32_t car) {
    return session::read(session.car_blocks)->i32(car * blocks::car_size + objects_step_car_model_word);
}

// Slot 0 stays 0, slots 1 to 55 take the preferences' defaults, 56 to 63 the fixed kinds and 64
// the stage's object. The fixed kinds are written into the preferences first and then read back
// from there, so both hold the same numbers.
void fill_course_slots(LevelLoad& load) {
    scene::ObjectTables& t = load.scene.objects;
    t.object_list.fill(0);
    {
        auto prefs = session::write(load.session.scene_vars);
        for (std::size_t k = 0; k < 8; ++k) prefs->set_u32(prefs::fixed_kinds + 4 * k, fixed_kinds[k]);
        for (std::size_t s = 1; s <= 55; ++s) t.object_list[s] = prefs->u32(prefs::slot_kind_defaults + 4 * s);
        for (std::size_t k = 0; k < 8; ++k) t.object_list[56 + k] = prefs->u32(prefs::fixed_kinds + 4 * k);
    }
    t.object_list[64] = owner_shared::settings::read(load.session)->u32(settings_cell::stage_object);
}

// Each car owns a stretch of 20 slots from 80 on and uses places 0, 10 and 11 of it: car 0 has 80,
// 90 and 91, car 7 has 220, 230 and 231. The caller checks the car count before this runs.
void fill_car_slots(LevelLoad& load, std::uint32_t car_count) {
    scene::ObjectTables& t = load.scene.objects;
    for (std::uint32_t car = 0; car < car_count; ++car) {
        const std::int32_t model = car_model(load.session, car);
        t.object_list[80 + 20 * car] = static_cast<std::uint32_t>(car_models::value(1, model));
        t.object_list[90 + 20 * car] = static_cast<std::uint32_t>(car_models::value(2, model));
        t.object_list[91 + 20 * car] = static_cast<std::uint32_t>(car_models::value(3, model));
    }
}

// A point takes 12 bytes in the table, so first 10 and count 4 read bytes 120 to 167. The raw copy
// relies on Point3 being exactly three 32-bit words.
Result<std::vector<scene::Point3>> read_points(Session& session, std::uint32_t first, std::uint32_t count) {
    auto bytes = ZELK_TRY(shared_table::read_bytes(session.object_points, 12 * std::size_t{first}, 12 * std::size_t{count}));
    if (!bytes) return Error::bad_input(std::string(shared_table::outside_object_points));
    std::vector<scene::Point3> points(count);
    std::memcpy(points.data(), bytes->data(), bytes->size());
    return points;
}

Status write_points(Session& session, std::uint32_t first, const std::vector<scene::Point3>& points) {
    std::vector<std::uint8_t> bytes(points.size() * 12);
    std::memcpy(bytes.data(), points.data(), bytes.size());
    if (!ZELK_TRY(shared_table::write_bytes(session.object_points, 12 * std::size_t{first}, bytes)))
        return Error::bad_input("a write outside the objects' points");
    return ok();
}

// One sort over a window of the points: key and direction go to the sort, first and count choose
// the window.
struct SortPass {
    std::size_t key;
    bool descending;
    std::size_t first;
    std::size_t count;  // 0: all the points taking part
};
// The order of the passes matters: the first sorts all the points and so decides which four stand
// in front, the second orders those four, and the last two order the pairs 0-1 and 2-3 within
// them.
constexpr SortPass sort_passes[] = {{1, false, 0, 0}, {2, false, 0, 4}, {0, true, 0, 2}, {0, true, 2, 2}};

}  // namespace

Status set_collision_points(LevelLoad& load, std::uint32_t car) {
    Session& session = load.session;
    scene::ObjectTables& t = load.scene.objects;
    const std::uint32_t slot = 80 + 20 * car;
    const std::uint32_t count = t.point_count[slot];
    if (count != 0) {
        if (count > most_points) return Error::bad_input(std::string(too_many_collision_points));
        if (count == 1) return Error::bad_input(std::string(one_collision_point));
        const std::uint32_t taking_part = std::min(count, most_taking_part);
        session.level.write()->collision_points = taking_part;
        std::vector<scene::Point3> points = ZELK_TRY(read_points(session, t.first_point[slot], taking_part));
        // The sum is made unsigned so that an overflow wraps instead of being undefined. The
        // raised points go back into the shared table, so a second call on the same loaded points
        // would raise them again.
        for (scene::Point3& p : points) p.y = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.y) + raise);
        ZELK_TRY(write_points(session, t.first_point[slot], points));
        for (const SortPass& pass : sort_passes) {
            // The window is cut to the points there are: with three points the pass over four
            // sorts three, and the last pass gets one. The inner min keeps the unsigned
            // subtraction from wrapping when a pass starts past the end.
            const std::size_t n = pass.count == 0 ? points.size() : std::min(pass.count, points.size() - std::min(pass.first, points.size()));
            if (pass.first >= points.size()) continue;
            ZELK_TRY(scene::sort_points(std::span(points).subspan(pass.first, n), pass.key, pass.descending));
        }
        ZELK_TRY(write_points(session, t.first_point[slot], points));

        const x87::Value scale = session.physics_constants.at(constants::unit_factor);
        // The arrays are made whole from this car's points: the places after them are 0, as in a
        // car block no race has used, and never what the race before left there. A race set up
        // after another (a replay viewed after its race) starts its cars as the first one did.
        race::LevelTables axes{};
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::int32_t words[3] = {points[k].x, points[k].y, points[k].z};
            for (std::size_t axis = 0; axis < 3; ++axis) {
                load.scene.temporary = words[axis];
                // The three axes share one table in blocks of 64, so point 5 has its x at 5, its y
                // at 69 and its z at 133.
                axes[64 * axis + k] = (x87::Value(words[axis]) / scale).f32();
            }
        }
        // The two base points open places 4 and 5 of the three arrays.
        race::shift_histories(axes);
        {
            auto cars = session::car_blocks_mut(session);
            const std::size_t base = car * blocks::car_size;
            for (std::size_t k = 0; k < 64; ++k) {
                cars->set_f32(base + car_points_x + 4 * k, axes[k]);
                cars->set_f32(base + car_points_y + 4 * k, axes[64 + k]);
                cars->set_f32(base + car_points_z + 4 * k, axes[128 + k]);
            }
        }
        // The two base points now count as well: 40 points give 42, and an object with the full 64
        // gives 61 + 2 = 63.
        session.level.write()->collision_points = taking_part + 2;
    }
    const std::uint32_t stored = session.level.read()->collision_points;
    objects_trace("carnum");
    objects_trace(fmt::format("{}", car_model(session, car)));
    objects_trace("numcollpts");
    objects_trace(fmt::format("{}", stored), true);
    session::car_blocks_mut(session)->set_u32(car * blocks::car_size + car_point_count, stored);
    return ok();
}

Status objects_step(LevelLoad& load) {
    const std::uint32_t car_count = owner_shared::race_view::read(load.session)->u32(view_cell::car_count);
    fill_course_slots(load);
    // This check must stand before the car slots are filled and the car blocks are read, since
    // both are indexed by the car number.
    if (car_count > 8) return Error::bad_input(std::string(more_cars_than_blocks));
    fill_car_slots(load, car_count);
    ZELK_TRY(scene::list_object_textures(load.session, load.scene));
    for (std::uint32_t car = 0; car < car_count; ++car) ZELK_TRY(set_collision_points(load, car));
    const scene::ObjectTables& t = load.scene.objects;
    objects_trace("total points");
    objects_trace(fmt::format("{}", t.running_points));
    objects_trace("total polys");
    objects_trace(fmt::format("{}", t.running_faces));
    objects_trace("facemem used");
    objects_trace(fmt::format("{}", t.faces_used), true);
    return ok();
}

}  // namespace zelk::race
