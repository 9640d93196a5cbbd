/*
 * Tests the current car against the course faces in the ground cells round it and answers each
 * hit. face_contact finds the run of faces for each cell; face_test filters a face, tries its
 * scene point and then, for shaped classes, the points of its object; hit_response places a sound,
 * pushes the car back or does nothing, depending on the face's class. The steps pass their data
 * through the session's crash record, so their order matters: the class and angles go in before
 * the hit tests, and the hit's measures are read before another point is tested.
 */
#include "physics/course/face_contact.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string>

#include "physics/car_vectors.hpp"
#include "physics/contact_force.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/sound_object.hpp"
#include "physics/put_back.hpp"
#include "physics/wall_contacts.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace cr = sections::crash_record;
namespace bs = race::blocks_store;

constexpr std::int32_t hit_time = 50;
// Widens the coarse distance test in face_test, so an object whose scaled radius ends up to
// 0x28000 short of the car's position still has its points tested.
constexpr std::int32_t reach_allowance = 0x28000;
constexpr std::uint32_t cell_step = 0x200000;
constexpr std::string_view caller = "physics::face_contact";

// The fields of a contact face.
namespace face_field {
constexpr std::size_t mark = 0;
constexpr std::size_t kind = 1;
constexpr std::size_t scene_point = 4;
constexpr std::size_t heading = 8;
constexpr std::size_t touched = 9;
constexpr std::size_t tilt = 12;
constexpr std::size_t tilt_heading = 16;
constexpr std::size_t touch_value = 17;
constexpr std::size_t touch_direction = 18;
constexpr std::size_t touch_rest = 19;
constexpr std::size_t size = 24;
constexpr std::size_t flags = 37;
constexpr std::size_t offset = 48;  // 3 i32
}  // namespace face_field

using Face = std::array<std::uint8_t, course::face_size>;
using Point = std::array<std::int32_t, 3>;

// Little-endian. The top byte is made unsigned before the shift, since a byte of 0x80 or more
// would not fit a signed int; four bytes of 0xFF give -1.
std::int32_t word_of(const Face& face, std::size_t at) {
    return static_cast<std::int32_t>(face[at] | (face[at + 1] << 8) | (face[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(face[at + 3]) << 24));
}
// Course coordinates may wrap, and signed overflow is undefined in C++, so the sum is taken
// unsigned.
std::int32_t wrapping_sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapping_difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// -2^31 has no positive counterpart and comes back unchanged.
std::int32_t negated(std::int32_t a) {
    return wrapping_difference(0, a);
}

// Returns a copy, so a caller's bytes do not change when the course is written. The index is
// widened before the multiplication to keep the byte offset from wrapping in 32 bits.
Result<Face> read_face(const Session& session, std::uint32_t n) {
    auto bytes = ZELK_TRY(
        shared_table::read_bytes(session.course.faces, std::size_t{n} * course::face_size, course::face_size));
    if (!bytes) return Error::bad_input(std::string(course::outside));
    Face face{};
    std::copy(bytes->begin(), bytes->end(), face.begin());
    return face;
}

// The empty tables are static so that the returned reference stays valid for the whole scan.
const FaceTables& tables_of(const StepContext& c) {
    static const FaceTables none{};
    return c.caller.face_tables != nullptr ? *c.caller.face_tables : none;
}

Result<std::uint8_t> material_class(Session& session, std::uint32_t material) {
    std::array<std::uint8_t, 1> byte{};
    ZELK_TRY(session::read_grid_bytes(session::MaterialPlace::live(session.texture_infos), material,
                                      material_class_byte, byte));
    return byte[0];
}

Result<Point> scene_point(Session& session, std::uint32_t n) {
    race::scene_points::PointOverlay overlay;
    return race::scene_points::point_at(session.course, overlay, n, caller);
}

Point face_offset(const Face& face) {
    return {word_of(face, face_field::offset), word_of(face, face_field::offset + 4),
            word_of(face, face_field::offset + 8)};
}

// Ry(a) and Rx(a) of a 16-bit angle, from the 4,096-step sine table.
x87::Matrix4 turn_about(engine_tables::Payload tables, std::int32_t angle, bool about_x) {
    // Dropping four bits maps 65,536 angle steps to 4,096 entries: 0x4000 gives 1024. The mask
    // wraps negative angles too, so -0x4000 gives 3072.
    const std::uint32_t i = (static_cast<std::uint32_t>(angle) >> 4) & 0xFFF;
    const float s = engine_tables::sine_entry(tables, i);
    const float k = engine_tables::sine_entry(tables, i + engine_tables::cosine_offset);
    x87::Matrix4 m;
    for (int d = 0; d < 4; ++d) m.at(d, d) = 1.0f;
    if (about_x) {
        m.at(1, 1) = k, m.at(1, 2) = s, m.at(2, 1) = -s, m.at(2, 2) = k;
    } else {
        m.at(0, 0) = k, m.at(0, 2) = -s, m.at(2, 0) = s, m.at(2, 2) = k;
    }
    return m;
}

// The object's turn and scale: its heading, and when tilted its tilt about the tilt heading.
x87::Matrix4 object_matrix(Session& session, std::int32_t heading, std::int32_t tilt, std::int32_t tilt_heading,
                           std::int32_t size) {
    // `tables` is a view into this data, so the read must stay open until the last turn_about
    // below.
    auto engine = session::read(session.engine_tables);
    const engine_tables::Payload tables(engine->data(), engine_tables::payload_size);
    x87::Matrix4 m = turn_about(tables, negated(heading), false);
    // The tilt is applied between a turn by -tilt_heading and the turn back, which leans the
    // object in the direction of that heading without changing its own heading. With no tilt the
    // two turns would cancel, so all three are skipped.
    if (tilt != 0) {
        x87::Matrix4 m1, m2, scratch;
        race::compose_matrices(m1, m, turn_about(tables, negated(tilt_heading), false), scratch);
        *session.contact_matrix.write() = m1;
        race::compose_matrices(m2, m1, turn_about(tables, negated(tilt), true), scratch);
        *session.contact_matrix.write() = m2;
        race::compose_matrices(m, m2, turn_about(tables, tilt_heading, false), scratch);
    }
    // Sizes count in sixteenths: 16 leaves the object as it is and 24 enlarges it by 1.5.
    const float scale = (Value(size) / Value(16.0)).f32();
    for (float& entry : m.m) entry = (Value(entry) * Value(scale)).f32();
    *session.contact_matrix.write() = m;
    return m;
}

// What one pass over the cells reads once.
struct Scan {
    // Holds the context and tables by reference, so it must not outlive the face_contact call that
    // fills it.
    StepContext& c;
    const FaceTables& tables;
    course::CourseCounts counts;
    std::uint32_t variant = 0;
    bool quiet = false;  // objects of the quiet materials are left out
};

// The hit's direction and measures, then the class's answer.
Status hit_response(Scan& scan) {
    // Relies on point_hits_car having just returned true, because the relative place and contact
    // point it reads are those of the last point tested.
    StepContext& c = scan.c;
    Session& session = c.session;
    std::uint32_t face_class = 0;
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        auto crash = session.crash_record.write();
        crash->set_i32(cr::hit_direction,
                       hit_direction(crash->i32(cr::relative), crash->i32(cr::relative + 8),
                                     w.constant(constants::hit_byte_scale), w.constant(constants::hit_turns)));
        const float unit = w.constant(constants::unit_factor);
        crash->set_i32(cr::hit_speed_units, (Value(velocity_length(w.car)) * Value(unit)).i32());
        // Converts the contact point from integers to floats in the same words, so this may run
        // only once per hit; a second run would read float bits as integers.
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t at = cr::contact_point + 4 * k;
            crash->set_f32(at, (Value(crash->i32(at)) / Value(unit)).f32());
        }
        face_class = crash->u32(cr::face_class);
    }));
    // Classes above 10 get no answer. Sound classes only place a sound, and of the rest only solid
    // classes go on to move the car.
    if (face_class > 10) return ok();
    if (sound_class(face_class)) return place_sound_object(c);
    if (!solid_class(face_class)) return ok();

    // The car is put back first, then the ground is felt and the sound placed. The force comes
    // last, so it uses the velocity and spin those steps leave behind.
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        auto probes = session.probe_record.read();
        return put_car_back(w, *probes);
    }));
    ZELK_TRY(c.parts.feel_ground(c));
    ZELK_TRY(place_sound_object(c));
    return on_work(c, [&](CarWork& w) {
        const Vec3 direction = push_direction(session, w.car, true);
        auto crash = session.crash_record.write();
        store3(*crash, cr::normal, direction);
        store3(*crash, cr::velocity, load3(w.car, car::velocity));
        store3(*crash, cr::spin, load3(w.car, car::spin));
        // Replaces the contact point converted above with the offset from the car in course axes,
        // before the body turn, and flattens it to the car's own height.
        Vec3 point = load3(*crash, cr::box_place);
        point[1] = 0.0f;
        store3(*crash, cr::contact_point, point);
        crash->set_f32(cr::crash_factor, 0.0f);
        contact_force(ContactImage(crash->data()), w, to_wheel_record, 0);
    });
}

Status face_test(Scan& scan, std::uint32_t n) {
    StepContext& c = scan.c;
    Session& session = c.session;
    // Stored ahead of the filters, so this word names the last face looked at, whether or not it
    // was hit.
    session.crash_record.write()->set_u32(cr::face, n);
    const Face face = ZELK_TRY(read_face(session, n));
    const std::uint8_t kind = face[face_field::kind];
    if (scan.quiet) {
        const std::uint32_t material = scan.tables.kinds[kind];
        if (material == 48 || material == 78) return ok();
    }
    if (face[face_field::mark] != contact_face_mark) return ok();
    // A sound spot needs no hit test: it is answered whenever its cell is scanned, with its class
    // set here instead of being read from a material.
    if (kind == sound_spot_kind) {
        session.crash_record.write()->set_u32(cr::face_class, sound_spot_class);
        return place_sound_object(c);
    }
    session.crash_record.write()->set_u32(cr::kind, kind);
    const std::uint32_t material = scan.tables.kinds[kind];
    if (material + 1 > material_count) {
        // The car's number and place are gathered only for the log line, since the returned error
        // carries just a fixed message.
        const std::uint32_t number = current_car_number(session);
        const Point place = ZELK_TRY(with_work(c, [&](CarWork& w) -> Result<Point> {
            return Point{w.car.i32(car::position), w.car.i32(car::position + 4), w.car.i32(car::position + 8)};
        }));
        program_log::write_line(fmt::format("physics::face_contact: face {}: object {}, kind {}, car {} at {}, {}, {}", n,
                                            kind, static_cast<std::int32_t>(material), number, place[0], place[1],
                                            place[2]));
        return Error::bad_input(std::string(kind_past_materials));
    }
    const std::uint8_t face_class = ZELK_TRY(material_class(session, material));
    // Must be stored before the hit tests: point_hits_car reads it to decide whether the car keeps
    // the hit, and hit_response to choose the answer.
    session.crash_record.write()->set_u32(cr::face_class, face_class);

    const std::uint8_t flags = face[face_field::flags];
    if ((flags & 1) != 0) return ok();
    // Variant 0 belongs to all races, and others match the race's variant plus one: flags of 4
    // give variant 2, tested only when the race variant is 1.
    const std::uint32_t variant = (flags >> 1) & 3;
    if (variant != 0 && variant - 1 != scan.variant) return ok();
    if (kind != ':' && kind >= '8') return ok();
    {
        auto crash = session.crash_record.write();
        // A byte angle becomes a 16-bit one, so 64 turns into 16384, a quarter turn. The size
        // stays raw because object_matrix does the division by 16.
        crash->set_i32(cr::heading, face[face_field::heading] * 256);
        crash->set_i32(cr::tilt, face[face_field::tilt] * 256);
        crash->set_i32(cr::tilt_heading, face[face_field::tilt_heading] * 256);
        crash->set_i32(cr::object_size, face[face_field::size]);
    }

    // The single scene point is tried first; only when it misses does a shaped class pay for the
    // distance test and the object's points.
    if (ZELK_TRY(scene_point_hits_car(c, n))) return hit_response(scan);
    if (!shaped_class(face_class)) return ok();
    const auto p = static_cast<std::uint32_t>(word_of(face, face_field::scene_point));
    const Point at = ZELK_TRY(scene_point(session, p));
    const Point offset = face_offset(face);
    const std::int32_t d = ZELK_TRY(with_work(c, [&](CarWork& w) -> Result<std::int32_t> {
        return x87::int_pair_length(
            wrapping_difference(wrapping_sum(at[0], offset[0]), w.car.i32(car::position)),
            wrapping_difference(wrapping_sum(at[2], offset[2]), w.car.i32(car::position + 8)));
    }));
    // Multiplied in 64 bits so that a large radius cannot overflow before the division by 16. A
    // radius of 160000 at size 24 gives 240000.
    const auto reach = static_cast<std::uint32_t>(
        (std::uint64_t{scan.tables.radii[kind]} * std::uint64_t{face[face_field::size]}) >> 4);
    // With that reach of 240000 and the allowance of 163840, a distance of 403840 is still tested
    // and 403841 is skipped.
    if (static_cast<std::int32_t>(reach - static_cast<std::uint32_t>(d) + reach_allowance) < 0) return ok();
    if (ZELK_TRY(object_hits_car(c, p, n))) return hit_response(scan);
    return ok();
}

}  // namespace

FaceTables face_tables(const scene::ObjectTables& objects) {
    FaceTables tables;
    tables.kinds = objects.object_list;
    tables.first_points = objects.first_point;
    tables.point_counts = objects.point_count;
    for (std::size_t k = 0; k < scene::object_slots; ++k)
        tables.radii[k] = static_cast<std::uint32_t>(objects.greatest_length[k]);
    tables.points_base = 1;  // the points memory's first byte: point n at 1 + 12 n
    return tables;
}

// The exclusive or with 0x80 adds half a turn to a 256-step direction: 0 becomes 128, and 192
// becomes 64. The result is not cut to a byte here; touch_face keeps only the low eight bits.
std::int32_t hit_direction(std::int32_t relative_x, std::int32_t relative_z, float factor_a, float factor_b) {
    const double angle = fdlibm::atan2(static_cast<double>(relative_x), static_cast<double>(relative_z));
    const std::int32_t direction = ((Value(angle) * Value(factor_b)) * Value(factor_a)).i32();
    return direction ^ 0x80;
}

// Writes its working values to the crash record on a miss as well. A caller that gets true must
// therefore use them before testing another point.
Result<bool> point_hits_car(StepContext& c, const Point& point, std::uint32_t face) {
    Session& session = c.session;
    const Face bytes = ZELK_TRY(read_face(session, face));
    const Point offset = face_offset(bytes);
    return with_work(c, [&](CarWork& w) -> Result<bool> {
        auto crash = session.crash_record.write();
        const float unit = w.constant(constants::unit_factor);
        Point relative{};
        Vec3 box{};
        for (std::size_t k = 0; k < 3; ++k) {
            // The point's place in the course is the object offset plus the scene point plus the
            // face's own offset; taking off the car's position makes it relative.
            relative[k] = wrapping_difference(
                wrapping_sum(wrapping_sum(crash->i32(cr::object_offset + 4 * k), point[k]), offset[k]),
                w.car.i32(car::position + 4 * k));
            crash->set_i32(cr::relative + 4 * k, relative[k]);
            box[k] = (Value(relative[k]) / Value(unit)).f32();
        }
        store3(*crash, cr::box_place, box);
        // Ordered z, x for the rotation and unpacked the same way below. Turning by the negated
        // body angle brings the point into the car's own axes, where the box test is a plain range
        // check.
        float plan[2] = {box[2], box[0]};
        {
            auto engine = session::read(session.engine_tables);
            engine_tables::rotate_point(engine_tables::Payload(engine->data(), engine_tables::payload_size), plan,
                                        0u - w.car.u32(car::body_angles));
        }
        const Vec3 turned{plan[1], box[1], plan[0]};
        store3(*crash, cr::turned_place, turned);
        Point hit{};
        for (std::size_t k = 0; k < 3; ++k) {
            hit[k] = (Value(turned[k]) * Value(unit)).i32();
            crash->set_i32(cr::contact_point + 4 * k, hit[k]);
        }
        const std::int32_t half = w.record.i32(record::half_width);
        const std::int32_t front = w.record.i32(record::front_reach);
        const std::int32_t rear = w.record.i32(record::rear_reach);
        // Half-open on both axes: with a half width of 100, -100 is inside and 100 is not. Height
        // takes no part in the test.
        const bool inside = negated(half) <= hit[0] && hit[0] < half && negated(rear) <= hit[2] && hit[2] < front;
        if (!inside) return false;
        // Other classes still report the hit but leave the car's contact fields alone. The
        // strongest impulse only ever rises here, while the timer restarts with each hit.
        if (keeps_hit_class(crash->u32(cr::face_class))) {
            store3(w.car, car::contact_point,
                   Vec3{(Value(hit[0]) / Value(unit)).f32(), 0.0f, (Value(hit[2]) / Value(unit)).f32()});
            const float speed = velocity_length(w.car);
            crash->set_f32(cr::hit_speed, speed);
            if (w.car.f32(car::strongest_impulse) < speed) w.car.set_f32(car::strongest_impulse, speed);
            w.car.set_u8(car::touched, 1);
            w.car.set_i32(car::hit_timer, hit_time);
        }
        return true;
    });
}

Result<bool> scene_point_hits_car(StepContext& c, std::uint32_t face) {
    const Face bytes = ZELK_TRY(read_face(c.session, face));
    const auto p = static_cast<std::uint32_t>(word_of(bytes, face_field::scene_point));
    {
        auto crash = c.session.crash_record.write();
        // point_hits_car adds this offset to the point, so a value left by an earlier
        // object_hits_car would shift the test.
        crash->fill(cr::object_offset, 12, 0);
    }
    const Point at = ZELK_TRY(scene_point(c.session, p));
    return point_hits_car(c, at, face);
}

// Takes the object's kind, angles and size from the crash record, so face_test must have filled
// them for this same face.
Result<bool> object_hits_car(StepContext& c, std::uint32_t p, std::uint32_t face) {
    Session& session = c.session;
    std::uint32_t object = 0;
    std::int32_t heading = 0, tilt = 0, tilt_heading = 0, size = 0;
    {
        auto crash = session.crash_record.read();
        object = crash->u32(cr::kind);
        heading = crash->i32(cr::heading);
        tilt = crash->i32(cr::tilt);
        tilt_heading = crash->i32(cr::tilt_heading);
        size = crash->i32(cr::object_size);
    }
    // The kind indexes the first-point and point-count tables below, so it has to be checked
    // before they are read.
    if (object >= 256) return Error::bad_input(std::string(object_past_tables));
    const x87::Matrix4 m = object_matrix(session, heading, tilt, tilt_heading, size);
    const FaceTables& tables = tables_of(c);
    const std::uint32_t first = tables.first_points[object], count = tables.point_counts[object];
    for (std::uint32_t k = 0; k < count; ++k) {
        // Each point is three 4-byte words. With a base of 1 and a first point of 10, k = 2 starts
        // at 1 + 12 * 12 = 145.
        const std::uint32_t address = tables.points_base + 12 * (first + k);
        x87::X87Extended in[3], out[3];
        for (std::uint32_t j = 0; j < 3; ++j) {
            const std::uint32_t word = ZELK_TRY(shared_table::object_point_word(session.object_points, address + 4 * j));
            in[j] = x87::f64_to_f80(static_cast<double>(static_cast<std::int32_t>(word)));
        }
        scene::rotate_point_ext(out, std::span<const float, 15>(m.m.data(), 15), in);
        {
            auto crash = session.crash_record.write();
            // The turned and scaled point becomes the object offset that point_hits_car adds to
            // the scene point.
            for (std::size_t j = 0; j < 3; ++j) crash->set_i32(cr::object_offset + 4 * j, x87::f80_to_i32(out[j]));
        }
        const Point at = ZELK_TRY(scene_point(session, p));
        // Stops at the first point inside the car, which leaves that point's measures in the crash
        // record for hit_response.
        if (ZELK_TRY(point_hits_car(c, at, face))) return true;
    }
    return false;
}

Status touch_face(Session& session, std::uint32_t n, std::uint32_t value, bool clear) {
    // The whole face is read, changed and written back, so the bytes not named here keep their
    // values.
    Face face = ZELK_TRY(read_face(session, n));
    std::uint8_t direction = 0;
    {
        auto crash = session.crash_record.read();
        direction = static_cast<std::uint8_t>(crash->u32(cr::hit_direction));
    }
    if (clear) face[face_field::touched] = 0;
    face[face_field::touch_value] = static_cast<std::uint8_t>(value);
    // The second byte of `value` is merged into the direction: value 0x0145 with direction 0x20
    // stores 0x45 as the touch value and 0x21 here.
    face[face_field::touch_direction] = static_cast<std::uint8_t>(direction | ((value >> 8) & 0xFF));
    face[face_field::touch_rest] = 0;
    return shared_table::write_course_bytes(session.course, session.course.faces, std::size_t{n} * course::face_size,
                                            face);
}

Status face_contact(StepContext& c) {
    Session& session = c.session;
    Scan scan{c, tables_of(c), session.course_header.read()->counts};
    {
        auto store = bs::blocks_store_ref(session);
        scan.variant = store->u32(bs::word_at(bs::race_variant_word));
        scan.quiet = store->u32(bs::word_at(bs::silent_word)) != 0;
    }
    // Either the store's word or arcade mode is enough to leave out the two quiet materials in
    // face_test.
    scan.quiet = scan.quiet || game_mode(session) == mode_arcade;
    std::uint32_t x = 0, z = 0;
    // Taken once, so the cells scanned stay those round the starting place even if a solid hit
    // moves the car. point_hits_car reads the current position each time.
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        x = w.car.u32(car::position);
        z = w.car.u32(car::position + 8);
        auto crash = session.crash_record.write();
        crash->set_u32(cr::cell_centre, x);
        crash->set_u32(cr::cell_centre + 4, z);
    }));
    const course::KindTables kinds = *session.record_cells.read();
    for (const auto& [dx, dz] : course::ground_cells) {
        // The steps are multiplied as unsigned numbers, so a dx of -1 wraps round and subtracts
        // 0x200000 from x.
        const std::uint32_t key = course::cell_key(x + static_cast<std::uint32_t>(dx) * cell_step,
                                                   z + static_cast<std::uint32_t>(dz) * cell_step);
        const auto record = ZELK_TRY(course::find_cell_record(session.course, kinds, scan.counts, key));
        if (!record) continue;
        const course::FaceRun run = ZELK_TRY(course::record_face_run(session.course.records, *record));
        if (run.last < run.first || run.first == course::none) continue;
        // With first no greater than last, checking the last face covers the whole run.
        if (run.last >= scan.counts.face_count) return Error::bad_input(std::string(faces_past_count));
        for (std::uint32_t n = run.first;; ++n) {
            // A hit does not end the scan, so one call can answer several faces; an error does end
            // it.
            ZELK_TRY(face_test(scan, n));
            if (n == run.last) break;
        }
    }
    return ok();
}

}  // namespace zelk::physics
