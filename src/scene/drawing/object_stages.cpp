// Stages 0 to 3 of an object's drawing: its light from the cars' headlights and the level's
// lamps, its motion kind and a moving object's step, its distance fade, and its points and
// normals turned into their point records.
#include <algorithm>
#include <cstring>

#include "debug/draw_switches.hpp"
#include "scene/drawing/object_draw.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_points.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::scene {
namespace {

using x87::Value;

// Prepares an object for its faces: add_point_lights sums the light reaching it, start_object
// reads its motion and faces, fade_object judges its distance, and rotate_object_points fills the
// point records. The stages pass results through draw.fields: rotation uses the motion kind,
// stride and blend left by start_object, and the object number that fade_object may have replaced.
// A moving object also keeps state between frames in the course's face table and draws on a random
// word shared through the scene, so stepping it changes more than the current draw.
inline constexpr std::string_view view_past_four = "a view past the four";
inline constexpr std::string_view object_stages_snapshot_outside = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view object_stages_car_past_blocks = "a car past the blocks";
inline constexpr std::string_view bad_car_count = "no cars, or more than their blocks";
inline constexpr std::string_view replay_players_past = "a network replay's players past the eight cars";
inline constexpr std::string_view lamps_past_list = "more lamps than the list holds, or no points";
inline constexpr std::string_view lamps_past_level = "more lamps than the 16 of the level";
inline constexpr std::string_view object_stages_object_past_tables = "an object's number past the tables";
inline constexpr std::string_view moving_without_state = "a moving object without its state";
inline constexpr std::string_view outside_course = "a read outside the course faces or records";
inline constexpr std::string_view normals_without_points = "an object of normals and no points";
inline constexpr std::string_view no_points_table = "no points' table or no records";
inline constexpr std::string_view object_stages_no_records_for_points = "no records for the points";

// Start of a run of 256 colours in the light table; the brightness added to it is at most 255, so
// entries 768 to 1023 are used.
inline constexpr std::uint32_t headlight_colours = 768;
inline constexpr std::uint32_t level_lamp_room = 16;
// A phase lasts its base plus a random part of its span: phases 0 and 2 take 200 to 599 time
// units, phases 1 and 3 take 400 to 799.
inline constexpr std::array<std::uint32_t, 4> phase_base{200, 400, 200, 400};
inline constexpr std::array<std::uint32_t, 4> phase_span{400, 400, 400, 400};

Error object_stages_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Subtracts in unsigned arithmetic so that coordinates far apart wrap, where a signed overflow
// would be undefined.
std::int32_t difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

Result<std::uint8_t> kind_byte(const ObjectDraw& draw, std::uint32_t kind, std::uint32_t at) {
    // Kind records are 128 bytes each from 0x4000: byte 32 of kind 2 lies at 16384 + 256 + 32 =
    // 16672. The 64-bit sum keeps a large kind from wrapping back into range.
    const std::uint64_t offset = 0x4000 + std::uint64_t{kind} * 128 + at;
    if (offset >= draw.scene.kind_records.size()) return object_stages_refused(session::grid_what);
    return draw.scene.kind_records[offset];
}
// Joins two bytes, low one first, so odd offsets such as 29 work: 0x2C then 0x01 gives 300.
Result<std::uint16_t> kind_half(const ObjectDraw& draw, std::uint32_t kind, std::uint32_t at) {
    const std::uint8_t low = ZELK_TRY(kind_byte(draw, kind, at));
    const std::uint8_t high = ZELK_TRY(kind_byte(draw, kind, at + 1));
    return static_cast<std::uint16_t>(low | high << 8);
}

// A number past the table panics instead of returning an error. The search in fade_object asks for
// every number from 1 up to its match, or to 255 without one, so the table must cover those.
std::uint32_t object_stages_kind_of(const ObjectDraw& draw, std::uint32_t object) {
    if (object >= draw.scene.kinds.size()) panic("an object number past the kinds' table");
    return draw.scene.kinds[object];
}

// The cars whose headlights may light the object, in car order.
Result<std::vector<std::uint32_t>> lamp_cars(const ObjectDraw& draw) {
    const ObjectScene& scene = draw.scene;
    const ObjectFields& f = draw.fields;
    if (scene.car_count < 1 || scene.car_count > 8) return object_stages_refused(bad_car_count);
    std::vector<std::uint32_t> cars;
    if (scene.single_car) {
        cars.push_back(*scene.single_car);
    } else if (scene.view_kind == 1) {
        for (std::uint32_t c = 0; c < scene.car_count; ++c) cars.push_back(c);
    } else {
        if (scene.replay_player_mask >= 256) return object_stages_refused(replay_players_past);
        // Each set bit names a car, so a mask of 5 gives cars 0 and 2; a mask of 0 falls back to
        // the first player_count cars.
        if (scene.replay_player_mask != 0) {
            for (std::uint32_t c = 0; c < 8; ++c)
                if ((scene.replay_player_mask >> c) & 1) cars.push_back(c);
        } else {
            for (std::uint32_t c = 0; c < scene.player_count; ++c) cars.push_back(c);
        }
    }
    if (f.skip_own_car != 0) std::erase(cars, f.own_car);
    // In these view modes only the followed car counts. If it is not in the list, for example
    // because it was just removed as the object's own car, no car lights the object.
    if (cars.size() > 1 && scene.view_mode != 0 && scene.view_mode != 2) {
        if (scene.view_number >= 4) return object_stages_refused(view_past_four);
        const std::uint32_t followed = scene.view_cars[scene.view_number];
        const bool counts = std::find(cars.begin(), cars.end(), followed) != cars.end();
        cars.clear();
        if (counts) cars.push_back(followed);
    }
    return cars;
}

Status add_headlights(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    const auto cars = ZELK_TRY(lamp_cars(draw));
    for (std::uint32_t car : cars) {
        // Checked inside the loop, so an object that no car can light passes without needing the
        // snapshots.
        if (draw.scene.snapshots_covered) return object_stages_refused(object_stages_snapshot_outside);
        if (car >= 8 || car >= draw.scene.car_snapshots.size()) return object_stages_refused(object_stages_car_past_blocks);
        const LampCar& snapshot = draw.scene.car_snapshots[car];
        if (snapshot.lights_on != 1) continue;
        // The offset is turned by the car's inverse matrix, so x, y and z below are measured along
        // the car's own axes.
        const std::int32_t d[3] = {difference(f.light_position[0], snapshot.position[0]),
                                   difference(f.light_position[1], snapshot.position[1]),
                                   difference(f.light_position[2], snapshot.position[2])};
        double turned[3];
        x87::transform_int_point(turned, d, snapshot.inverse_matrix);
        f.car_relative = {Value(turned[0]).i32(), Value(turned[1]).i32(), Value(turned[2]).i32()};
        const auto [x, y, z] = f.car_relative;

        const Value reach(draw.scene.headlight_reach);
        const Value across = Value(2.0) * Value(x);
        const Value along = Value(z) - Value(double(0x200000));
        // A scaled squared distance from the point 0x200000 along the car's z axis, with the
        // sideways offset counted double; the beam is therefore brightest around that point and
        // not at the car.
        const auto n = static_cast<std::uint32_t>((((across * across) + (along * along)) * reach * reach).i32());
        // Up to 7 the beam holds at 510. Beyond that it falls in steps: n = 8 gives 2 * (256 - 2)
        // = 508, n = 100 gives 2 * (256 - 25) = 462, and from 1024 on it is 0.
        const std::uint32_t beam = n <= 7 ? 510 : 2 * static_cast<std::uint32_t>(std::max<std::int64_t>(0, 256 - std::int64_t{n >> 2}));
        // Fades with height difference in either direction: a y of 0 gives 256, held to 255;
        // 0x80000 gives 128; 0x100000 or more gives 0.
        const std::int64_t height = std::clamp<std::int64_t>((0x100000 - std::abs(std::int64_t{y})) >> 12, 0, 255);
        // The cap at 0xFF00 keeps light >> 8 within the 256 colours. A beam of 510 at height 255
        // gives 508; with a strength of 128 that is 65024, so step 254 and entry 1022.
        const std::uint64_t light = std::min<std::uint64_t>(((beam * height) >> 8) * std::uint64_t{snapshot.headlight_strength}, 0xFF00);
        const std::uint32_t entry = headlight_colours + static_cast<std::uint32_t>(light >> 8);
        // A table too short for the entry yields colour 0 here, not a refusal.
        const std::uint32_t colour = entry < draw.scene.light_table.size() ? draw.scene.light_table[entry] : 0;
        f.lamp_light = add_colours(f.lamp_light, colour);
    }
    return ok();
}

Status add_level_lamps(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    const std::uint32_t count = draw.scene.lamp_count;
    CourseTables* course = draw.scene.course;
    if (count > 256 || course == nullptr || course->scene_points.absent()) return object_stages_refused(lamps_past_list);
    race::scene_points::PointOverlay own_overlay;
    // The scratch overlay is used when the scene has one; otherwise a local one lasts for this
    // call only.
    race::scene_points::PointOverlay& overlay = draw.scene.scratch != nullptr ? draw.scene.scratch->overlay : own_overlay;
    bool past_room = false;
    for (std::uint32_t k = 0; k < count; ++k) {
        // Surplus lamps are passed over and reported after the loop, so the lamps that fit have
        // already been added when the refusal is returned.
        if (k >= level_lamp_room || k >= draw.scene.lamps.size()) {
            past_room = true;
            continue;
        }
        const LevelLamp& lamp = draw.scene.lamps[k];
        if (lamp.strength == 0) continue;
        const auto p = ZELK_TRY(race::scene_points::point_at(*course, overlay, lamp.point, "scene::add_point_lights"));
        const std::uint32_t d = distance_estimate({difference(p[0], f.light_position[0]), difference(p[1], f.light_position[1]),
                                                  difference(p[2], f.light_position[2])})
                                    .estimate;
        // Falls to nothing at an estimated distance of 0x200000; beyond it the wrapped difference
        // reads as negative and is clamped to 0. At 0x100000 a strength of 16 gives 0x1000000 >>
        // 17 = 128, about half.
        const auto scaled = static_cast<std::int32_t>((0x200000u - d) * lamp.strength) >> 17;
        const auto share = static_cast<std::uint32_t>(std::clamp(scaled, 0, 255));
        std::uint32_t shaded = 0;
        // Scales the three low channels separately, so none carries into the next: 200 with a
        // share of 128 becomes 100. The top byte stays 0.
        for (std::uint32_t shift = 0; shift < 24; shift += 8) shaded |= ((((lamp.colour >> shift) & 0xFF) * share) >> 8) << shift;
        f.lamp_light = add_colours(shaded, f.lamp_light);
        f.last_lamp_colour = lamp.colour;
    }
    if (past_room) return object_stages_refused(lamps_past_level);
    return ok();
}

// The moving object's 16-byte state: the last step's time, the time spent in the phase, the
// phase length and the phase.
struct MovingState {
    // Copied to and from the table as raw bytes, so the order and the 32-bit width of the fields
    // are the stored layout.
    std::uint32_t t0 = 0, spent = 0, length = 0, phase = 0;
};

Result<MovingState> read_state(const ObjectDraw& draw, std::size_t at) {
    const auto bytes = ZELK_TRY(shared_table::read_bytes(draw.scene.course->faces, at, 16));
    if (!bytes) return object_stages_refused(outside_course);
    MovingState state;
    std::memcpy(&state, bytes->data(), 16);
    return state;
}

Status step_moving_object(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    CourseTables* course = draw.scene.course;
    if (course == nullptr || course->faces.absent() || draw.scene.course_read_only)
        return object_stages_refused(moving_without_state);
    // The state fills the last 16 bytes of the object's 64-byte record: record 3 has it at 240.
    const std::size_t at = std::size_t{f.object_record} * 64 + 48;
    const std::uint32_t n = f.object_number;
    const auto& first = draw.scene.objects.first_point;
    // Byte distance from a point to its counterpart in the second pose, at 12 bytes a point;
    // rotate_object_points adds it to the address.
    f.moving_stride = (first[n + 1] - first[n]) * 12;

    const std::uint32_t now = draw.scene.frame_time;
    MovingState state = ZELK_TRY(read_state(draw, at));
    // At most 100 units are credited per step, so an object not drawn for a long time does not run
    // through many phases at once. The unsigned difference also survives a wrap of the clock.
    state.spent += std::min<std::uint32_t>(now - state.t0, 100);
    bool waited = false;
    while (state.spent >= state.length) {
        // The wait happens once, and only when a phase is about to end. If the state read
        // afterwards no longer needs a change, the loop ends without using a random number.
        if (!waited) {
            // Another slot may have stepped the object while this one waited: start again from
            // the state it left.
            if (draw.steps.wait_for_turn) draw.steps.wait_for_turn();
            waited = true;
            state = ZELK_TRY(read_state(draw, at));
            state.spent += std::min<std::uint32_t>(now - state.t0, 100);
            if (state.spent < state.length) break;
        }
        if (draw.scene.random_word == nullptr) panic("a moving object drawn without the scene's random word");
        // The word is advanced in place, so each phase change affects whatever draws from it next.
        std::uint32_t& v = *draw.scene.random_word;
        v = math::step_random_word(v);
        state.spent -= state.length;
        state.phase = (state.phase + 1) & 3;
        // The high half of the product scales the random word to the span: phase 1 with v =
        // 0x80000000 gives 400 + 200 = 600.
        state.length = phase_base[state.phase] +
                       static_cast<std::uint32_t>((std::uint64_t{v} * phase_span[state.phase]) >> 32);
    }
    // The loop ends only with spent below length, so the length is not zero and the part stays
    // below 1.
    const Value part = Value(double(state.spent)) / Value(double(state.length));
    // Phase 0 rests in the first pose, 1 moves to the second, 2 rests there and 3 moves back.
    switch (state.phase) {
        case 0: f.moving_blend = 0.0f; break;
        case 1: f.moving_blend = part.f32(); break;
        case 2: f.moving_blend = 1.0f; break;
        default: f.moving_blend = (Value(1.0) - part).f32(); break;
    }
    // Stored even when the phase did not change, so that the next step counts only the time since
    // this one.
    state.t0 = now;
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &state, 16);
    return shared_table::write_course_bytes(*course, course->faces, at, bytes);
}

}  // namespace

// Approximates the length without a square root by weighting the sorted magnitudes 242, 96 and 75.
// Dropping 8 bits first roughly cancels the weights, so the result keeps the input's scale: 65536
// along one axis gives 242 * 256 = 61952. Even three extreme inputs sum to 8388608 * 413, which
// still fits 32 bits.
DistanceEstimate distance_estimate(const std::array<std::int32_t, 3>& v) {
    std::array<std::uint32_t, 3> m{};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::int32_t whole = v[k] >> 8;
        m[k] = static_cast<std::uint32_t>(whole < 0 ? -std::int64_t{whole} : whole);
    }
    std::sort(m.begin(), m.end());
    const std::uint32_t mid = 96 * m[1], min = 75 * m[0];
    return {242 * m[2] + mid + min, mid, min};
}

Status add_point_lights(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    // Cleared first, so kinds 0 and 4 return with no object light.
    f.object_light = 0;
    switch (f.light_word) {
        case 0:
        case 4: return ok();
        case 5: f.object_light = white; return ok();
        case 1: f.light_strength = 0; break;
        case 2:
            if (debug::light_kind_2_plain().load() != 0) f.light_strength = 0;
            break;
        case 3: f.skip_own_car = 1; break;
        default: break;
    }
    // For kinds above 3 that get this far, the light position already in the fields is used.
    if (f.light_word <= 3) f.light_position = f.object_position;
    // Both lamp passes add to this sum, so it must start from 0 for each object.
    f.lamp_light = 0;
    ZELK_TRY(add_headlights(draw));
    ZELK_TRY(add_level_lamps(draw));
    // The own car is left out for this kind alone, so the flag is cleared again for the next
    // object.
    if (f.light_word == 3) f.skip_own_car = 0;
    f.object_light = add_colours(f.lamp_light, f.base_light);
    return ok();
}

Status start_object(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    // The limit is 255 and not 256 because step_moving_object also reads the first point of the
    // following object.
    if (f.object_number >= 255) return object_stages_refused(object_stages_object_past_tables);
    const std::uint8_t motion = ZELK_TRY(kind_byte(draw, object_stages_kind_of(draw, f.object_number), 32));
    // Reset here so that a stride from an earlier object cannot carry over; only motion kind 4
    // sets it again.
    f.moving_stride = 0;
    draw.work.colour = white;
    f.motion_kind = motion;
    if (motion == 4) ZELK_TRY(step_moving_object(draw));
    f.first_face = draw.scene.objects.first_face[f.object_number];
    f.face_count = draw.scene.objects.face_count[f.object_number];
    return ok();
}

Status fade_object(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    if (f.object_number >= 256) return object_stages_refused(object_stages_object_past_tables);
    const std::uint32_t kind = object_stages_kind_of(draw, f.object_number);
    const std::uint16_t swap = ZELK_TRY(kind_half(draw, kind, 29));
    const std::uint16_t distance = ZELK_TRY(kind_half(draw, kind, 34));
    f.swap_kind = swap;
    f.fade_distance = distance;
    f.centre_x = f.centre_depth = 0;
    f.fading = 0;
    f.fade_alpha = opaque_light;

    // The centre is projected only when the kind has a swap or a fade distance to compare it with;
    // otherwise its depth stays 0.
    if (f.centre_shown != 0 && (swap != 0 || distance != 0)) {
        if (!memory::point_table_ready(draw.points)) return object_stages_refused(no_point_records);
        if (draw.scene.points_flag == 0) return object_stages_refused(object_stages_no_records_for_points);
        if (draw.scene.course == nullptr || draw.scene.course->scene_points.absent()) return object_stages_refused("no points");
        const course::ProjectPoint project = [&](memory::PointRecordTable& table, std::uint32_t slot, std::uint32_t w) -> Status {
            if (draw.steps.project_course_point) ZELK_TRY(draw.steps.project_course_point(table, slot, w));
            // Marking the slot records it as filled, whether or not a projection step was
            // supplied.
            mark_filled(table, slot);
            return ok();
        };
        const std::uint32_t r = ZELK_TRY(course::point_record(draw.points, f.centre_point, project));
        // The reference counts from 1, since 0 stands for no record, so the slot is one less.
        const PointRecord record = read_record(draw.points, record_at(r - 1));
        f.centre_x = Value(record.rotated_x).i32();
        f.centre_depth = Value(record.depth).i32();
    }

    // The distance is in units of 65536. A distance of 10 and a centre depth of 700000 give 655360
    // - 700000 = -44640, which means the object is past its distance.
    const auto g = static_cast<std::int32_t>(std::uint32_t{distance} * 0x10000u - static_cast<std::uint32_t>(f.centre_depth));
    if (g < 0) {
        // Alpha drops from 255 to 0 over the next 0x100000 of depth: -44640 >> 12 is -11, whose
        // low byte is 245. Further away it is 0.
        const std::uint32_t alpha = g >= -0x100000 ? static_cast<std::uint32_t>(g >> 12) & 0xFF : 0;
        f.fade_alpha = f.fade_alpha_copy = alpha;
        f.fading = 1;
        if (swap != 0)
            for (std::uint32_t object = 1; object < 256; ++object)
                if (object_stages_kind_of(draw, object) == swap) {
                    // The first object of the swap kind, counted from 1, takes over the number
                    // that rotate_object_points reads; without a match the number stays.
                    f.object_number = object;
                    break;
                }
    }
    return ok();
}

Status rotate_object_points(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    if (f.object_number >= 256) return object_stages_refused(object_stages_object_past_tables);
    const ObjectTables& objects = draw.scene.objects;
    const std::uint32_t n = objects.point_count[f.object_number], m = objects.normal_count[f.object_number];
    const std::uint32_t first = objects.first_point[f.object_number];
    if (n == 0 && m == 0) return ok();
    if (n == 0) return object_stages_refused(normals_without_points);
    if (draw.scene.points_base == 0 || draw.scene.points_flag == 0) return object_stages_refused(no_points_table);
    if (!memory::point_table_ready(draw.points)) return object_stages_refused(no_point_records);

    const ViewPlace& place = draw.view.place;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t number = first + i;
        const std::uint32_t address = draw.scene.points_base + number * 12;
        auto point = ZELK_TRY(shared_table::object_point(draw.scene.object_points, address));
        if (f.motion_kind == 4) {
            const auto second = ZELK_TRY(shared_table::object_point(draw.scene.object_points, address + f.moving_stride));
            // Blends each coordinate between the poses: 1000 and 2000 with a blend of 0.25 give
            // 1250.
            for (std::size_t k = 0; k < 3; ++k)
                point[k] = (Value(point[k]) + Value(f.moving_blend) * (Value(second[k]) - Value(point[k]))).i32();
        }
        const auto turned = rotate_scene_point(point, f.matrix);
        // A point nearer than near_depth is not projected and keeps 0, 0, but its turned
        // coordinates are still stored, and clip_near tests that depth.
        std::array<float, 2> screen{0.0f, 0.0f};
        if (turned[2] >= near_depth) screen = project_to_screen(turned, place, draw.view.parallel, draw.view.divisor_base);
        // Points and normals share these 4096 slots by the low 12 bits of their number, so a later
        // number 4096 higher overwrites the record.
        const std::uint32_t slot = 4096 + (number & 0xFFF);
        write_record(draw.points, record_at(slot),
                     {static_cast<std::int32_t>(number), screen[0], turned[0], turned[1], turned[2], screen[1]});
        mark_filled(draw.points, slot);
    }
    for (std::uint32_t j = 0; j < m; ++j) {
        // Normals are numbered straight after the object's points and come from the same table.
        const std::uint32_t number = first + n + j;
        const auto bits = ZELK_TRY(shared_table::object_point(draw.scene.object_points, draw.scene.points_base + number * 12));
        std::array<float, 3> normal{};
        // The table reader returns integers, but for a normal the same 12 bytes hold three floats,
        // so the bits are copied and not converted.
        std::memcpy(normal.data(), bits.data(), 12);
        double turned[3];
        x87::transform_vector(turned, f.matrix, false, normal[0], normal[1], normal[2]);
        const std::uint32_t slot = 4096 + (number & 0xFFF);
        // Read before it is written, so the screen coordinates in the slot are kept; a normal
        // replaces only the key and the three turned components.
        PointRecord record = read_record(draw.points, record_at(slot));
        record.key = static_cast<std::int32_t>(number);
        record.rotated_x = Value(turned[0]).f32();
        record.rotated_y = Value(turned[1]).f32();
        record.depth = Value(turned[2]).f32();
        write_record(draw.points, record_at(slot), record);
        mark_filled(draw.points, slot);
    }
    return ok();
}

}  // namespace zelk::scene
