/*
 * Turns probe points that met an edge, a wall or the ground into contact forces on the car. The
 * parts meet in the session's crash record: normal, contact point and motion are readied there
 * first, then take_contact lets contact_force work from them. Records are borrowed in short
 * scopes, because helpers such as wall_edge_contact and put_back borrow them again. After a
 * put-back the ground is felt again outside the car's borrow, since the earlier readings belong to
 * the place the car has left.
 */
#include "physics/wall_contacts.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "physics/car_vectors.hpp"
#include "physics/contact_force.hpp"
#include "physics/contact_layout.hpp"
#include "physics/crash_contact.hpp"
#include "physics/ground_probes.hpp"
#include "physics/put_back.hpp"
#include "physics/sound_feed.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace cr = sections::crash_record;
namespace pr = sections::probe_record;

constexpr std::size_t edge_entry = 1;
constexpr std::size_t ground_entry = 2;
constexpr std::size_t wall_entry = 4;
constexpr std::int32_t wall_hit_time = 50;
// The per-point tables are read at 4 * i without a check of their own, so callers compare a point
// taken from a record with this first.
constexpr std::uint32_t last_probe_point = 63;
constexpr std::size_t y_factor = 4080;  // 0.1: a contact point's height share

Status wall_contacts_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The car-frame place of probe point i into the car's contact point.
void contact_point_from_probe(CarImage& car, std::uint32_t i) {
    car.set_f32(car::contact_point, car.f32(car::wheel_x + 4 * i));
    car.set_f32(car::contact_point + 4, car.f32(car::wheel_y + 4 * i));
    car.set_f32(car::contact_point + 8, car.f32(car::wheel_z + 4 * i));
}

// The crash record's motion fields from the car: world velocity, spin and no crash factor.
void motion_into_crash(sections::CrashRecord& crash, const CarImage& car) {
    store3(crash, cr::velocity, load3(car, car::velocity));
    store3(crash, cr::spin, load3(car, car::spin));
    crash.set_f32(cr::crash_factor, 0.0f);
}

// The contact force into the second crash record's entry, the hit sound and the strongest
// impulse of the step.
Status take_contact(StepContext& c, CarWork& w, sections::CrashRecord& crash, std::size_t entry) {
    // The impulse is an output of contact_force, so it is read back from the crash record only
    // after the call.
    contact_force(ContactImage(crash.data()), w, to_wheel_record, entry);
    const float impulse = crash.f32(cr::impulse);
    ZELK_TRY(scrape_sound(c, w.car, impulse));
    const float size = impulse < 0 ? -impulse : impulse;
    // Kept as a magnitude, so an impulse of -3 replaces a strongest of 2.
    if (!(size < w.car.f32(car::strongest_impulse))) w.car.set_f32(car::strongest_impulse, size);
    return ok();
}

// The probe record's borrow and the put-back, under the car's.
Status put_back(CarWork& w, Session& session) {
    auto probes = session.probe_record.read();
    return put_car_back(w, *probes);
}

// Marks the hit and moves the car inside one borrow, then feels the ground once that borrow has
// ended.
Status wall_put_back(StepContext& c) {
    ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
        w.car.set_u8(car::touched, 1);
        w.car.set_i32(car::hit_timer, wall_hit_time);
        return put_back(w, c.session);
    }));
    return c.parts.feel_ground(c);
}

// The fallback when no edge gives a normal: the push runs straight against the car's motion, and
// the contact point is zero instead of a probe's place. push_direction also stores the direction
// in its own session record.
Status wall_push_back(StepContext& c) {
    return on_work(c, [&](CarWork& w) {
        const Vec3 direction = push_direction(c.session, w.car, false);
        auto crash = c.session.crash_record.write();
        store3(*crash, cr::normal, direction);
        store3(*crash, cr::contact_point, Vec3{});
        motion_into_crash(*crash, w.car);
        return take_contact(c, w, *crash, wall_entry);
    });
}

// Point i's world-axis place (its height scaled) as the crash record's contact point.
void probe_contact_into_crash(sections::CrashRecord& crash, const sections::ProbeRecord& probes, const CarWork& w,
                              std::uint32_t i) {
    // The relative list is stored by axis, all x, then all y, then all z, so point i's height lies
    // pr::points entries after its x. Scaling the height by 0.1 turns 0.5 into 0.05.
    crash.set_f32(cr::contact_point, probes.f32(pr::relative + 4 * i));
    crash.set_f32(cr::contact_point + 4,
                  (Value(probes.f32(pr::relative + 4 * (pr::points + i))) * Value(w.constant(y_factor))).f32());
    crash.set_f32(cr::contact_point + 8, probes.f32(pr::relative + 4 * (2 * pr::points + i)));
}

// A face outside the course data becomes a bad_input error here, so callers may index the four
// corners freely.
Result<std::array<std::uint32_t, 4>> corners_of(Session& session, std::uint32_t face) {
    auto corners = course::face_vertex_words(session.course.faces, face);
    if (!corners) return Error::bad_input(std::string(course::outside));
    return *corners;
}

// The flags are the upper half of the face's word 0, so wall_side_a (0x400) is bit 26 of that
// word.
Result<std::uint16_t> face_flags(Session& session, std::uint32_t face) {
    auto word = course::face_word_at(session.course.faces, face, 0);
    if (!word) return Error::bad_input(std::string(course::outside));
    return static_cast<std::uint16_t>(*word >> 16);
}

// One side alone is no wall. Callers may pass the combined flags of several faces: 0x400 from one
// and 0x800 from another make 0xC00, which passes.
constexpr bool is_wall(std::uint16_t flags) {
    return (flags & wall_side_a) != 0 && (flags & wall_side_b) != 0;
}

}  // namespace

// The height is dropped before the normalising, so a level direction still has length one: a
// velocity of (3, 4, 0) gives (-0.6, -0.8, 0), or (-1, 0, 0) when level.
std::array<float, 3> push_direction(Session& session, CarImage car, bool level) {
    Vec3 v = load3(car, car::velocity);
    for (float& c : v) c = (-Value(c)).f32();
    if (level) v[1] = 0.0f;
    float out[4];
    const float zero = session.physics_constants.at(constants::zero);
    race::normalise_vector(out, zero, v.data());
    Vec3 direction{out[0] + 0.0f, out[1] + 0.0f, out[2] + 0.0f};  // no negative zero
    *session.contact_direction.write() = direction;
    return direction;
}

// Wipes the contact entries in one run, including those that take_contact fills, so calling this
// after the contact tests would lose their forces.
Status clear_crash_entries(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        w.record.fill(record::second_crash_record, record::wheel_contact_count * record::contact_size, 0);
    });
}

// Takes the edge's plan angle from atan2, adds a quarter turn and rotates (one, 0) by it to get a
// level normal. The order of a and b matters: swapping them turns the edge's direction round and
// with it the normal, so the push would come from the other side.
Status wall_edge_contact(Session& session, std::uint32_t a, std::uint32_t b) {
    race::scene_points::PointOverlay overlay;
    constexpr std::string_view caller = "physics::wall_edge_contact";
    const std::int32_t ax = ZELK_TRY(race::scene_points::coordinate_at(session.course, overlay, a, 0, caller));
    const std::int32_t az = ZELK_TRY(race::scene_points::coordinate_at(session.course, overlay, a, 2, caller));
    const std::int32_t bx = ZELK_TRY(race::scene_points::coordinate_at(session.course, overlay, b, 0, caller));
    const std::int32_t bz = ZELK_TRY(race::scene_points::coordinate_at(session.course, overlay, b, 2, caller));
    // Subtracted as unsigned so that far-apart coordinates wrap instead of overflowing a signed
    // integer.
    const double dx = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bx) - static_cast<std::uint32_t>(ax)));
    const double dz = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bz) - static_cast<std::uint32_t>(az)));
    const PhysicsConstants& k = session.physics_constants;
    const std::int32_t angle =
        ((Value(fdlibm::atan2(dx, dz)) * Value(k.at(constants::angle_factor))) * Value(k.at(constants::unit_factor))).i32();
    float point[2] = {k.at(constants::one), 0.0f};
    {
        // The table's borrow ends with this block, before the crash record is taken for writing.
        auto tables = session::read(session.engine_tables);
        // Multiplying by 65536 moves the low 16 bits of the angle to the top, and whole turns fall
        // away by wrapping. An angle of 0x4000 becomes 0x40000000, and the added quarter turn
        // makes 0x80000000.
        engine_tables::rotate_point(engine_tables::Payload(tables->data(), engine_tables::payload_size), point,
                                    static_cast<std::uint32_t>(angle) * 65536u + 0x40000000u);
    }
    auto crash = session.crash_record.write();
    store3(*crash, cr::normal, Vec3{point[1], 0.0f, point[0]});
    return ok();
}

// Refuses a point past the tables for any nonzero flag. The actual work is stricter:
// crossed_edge_contact acts on a flag of exactly 1 and returns ok for other values.
Status crossed_edge(StepContext& c) {
    bool off = false;
    std::uint32_t point = 0;
    {
        auto probes = c.session.probe_record.read();
        off = probes->u32(pr::off_course_flag) != 0;
        point = probes->u32(pr::off_course_point);
    }
    if (off && point > last_probe_point) return wall_contacts_refusal("a probe point past 0x3F (the tables' room)");
    return crossed_edge_contact(c);
}

// Follows the point from its kept place to its place off the course and asks on which side of that
// line each corner of the kept face lies. The boundary edge whose ends lie on different sides, in
// the right order, is the one crossed. The car is put back before the edge is worked out, and the
// force is taken from the put-back state.
Status crossed_edge_contact(StepContext& c) {
    std::uint32_t i = 0;
    std::array<std::int32_t, 4> line{};  // kx, kz, px, pz
    std::uint32_t face = 0;
    {
        auto probes = c.session.probe_record.read();
        if (probes->u32(pr::off_course_flag) != 1) return ok();
        i = probes->u32(pr::off_course_point);
        if (i > last_probe_point) return wall_contacts_refusal("a probe point past 0x3F (the tables' room)");
        // Copied out so that this borrow can end before put_back takes its own, and so that the
        // line describes the move before the put-back.
        line = {probes->i32(pr::kept_x + 4 * i), probes->i32(pr::kept_z + 4 * i), probes->i32(pr::place + 4 * i),
                probes->i32(pr::place + 4 * (2 * pr::points + i))};
        face = probes->u32(pr::kept_faces + 4 * i);
    }
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        contact_point_from_probe(w.car, i);
        return put_back(w, c.session);
    }));
    {
        // After the put-back the point must still read as the one off the course: the flag,
        // the same point, and no ground under it.
        auto probes = c.session.probe_record.read();
        if (probes->u32(pr::off_course_flag) != 1 || probes->u32(pr::off_course_point) != i ||
            probes->u8(pr::on_ground + i) != 0)
            return wall_contacts_refusal(no_edge_crossed);
    }

    const auto corners = ZELK_TRY(corners_of(c.session, face));
    race::scene_points::PointOverlay overlay;
    constexpr std::string_view caller = "physics::crossed_edge_contact";
    // Each difference wraps to 32 bits and is then widened, so the products in the side test fit
    // in 64 bits.
    const std::int64_t dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(line[2]) - static_cast<std::uint32_t>(line[0]));
    const std::int64_t dz = static_cast<std::int32_t>(static_cast<std::uint32_t>(line[3]) - static_cast<std::uint32_t>(line[1]));
    std::array<bool, 4> left{};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int32_t x = ZELK_TRY(race::scene_points::coordinate_at(c.session.course, overlay, corners[k], 0, caller));
        const std::int32_t z = ZELK_TRY(race::scene_points::coordinate_at(c.session.course, overlay, corners[k], 2, caller));
        const std::int64_t vz = static_cast<std::int32_t>(static_cast<std::uint32_t>(z) - static_cast<std::uint32_t>(line[1]));
        const std::int64_t vx = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(line[0]));
        // A corner exactly on the line counts as not left. For a move of (10, 0), a corner 5 below
        // in z gives -50 < 0 and is left; one 5 above is not.
        left[k] = dx * vz < dz * vx;
    }
    // The boundary V1-V2, V2-V4, V4-V3, V3-V1 (corner indexes 0, 1, 3, 2).
    constexpr std::array<std::array<std::size_t, 2>, 4> boundary{{{0, 1}, {1, 3}, {3, 2}, {2, 0}}};
    // The last edge is also the fallback when no edge matches, for example when the four corners
    // all lie on one side of the line.
    std::array<std::size_t, 2> edge = boundary[3];
    for (const auto& e : boundary) {
        // Only a change from not left to left counts, which separates the exit edge from the entry
        // edge. Moving along +x through V1 (-5, -5), V2 (-5, 5), V4 (5, 5), V3 (5, -5), this picks
        // V4-V3 at x = 5, not V1-V2 behind.
        if (!left[e[0]] && left[e[1]]) {
            edge = e;
            break;
        }
    }
    // Takes the crash record for writing itself, so it has to finish before the block below
    // borrows that record.
    ZELK_TRY(wall_edge_contact(c.session, corners[edge[0]], corners[edge[1]]));
    ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
        auto probes = c.session.probe_record.read();
        auto crash = c.session.crash_record.write();
        probe_contact_into_crash(*crash, *probes, w, i);
        motion_into_crash(*crash, w.car);
        ZELK_TRY(take_contact(c, w, *crash, edge_entry));
        w.car.set_u8(car::touched, 1);
        w.car.set_i32(car::hit_timer, wall_hit_time);
        return ok();
    }));
    return c.parts.feel_ground(c);
}

// Compares the face now under each probe point with the one kept from before. A change of face
// across a wall is met at the edge the two faces share; without such a change, current faces that
// together hold both wall sides push the car back against its motion.
Status wall_contacts(StepContext& c) {
    std::uint32_t count = 0;
    std::array<std::uint32_t, 64> now{}, before{};
    {
        auto probes = c.session.probe_record.read();
        ZELK_TRY(on_work(c, [&](CarWork& w) {
            count = w.car.u32(car::probe_count);
            for (std::size_t i = 0; i < 64; ++i) {
                now[i] = w.car.u32(car::kept_probe_faces + 4 * i);
                before[i] = probes->u32(pr::kept_list + 4 * i);
            }
        }));
    }
    if (count == 0) return ok();
    // The local copies hold 64 faces, so a larger count would read past them.
    if (count > 64) return wall_contacts_refusal("more than 0x40 probe points");
    std::uint16_t all_flags = 0;
    std::optional<std::uint32_t> crossing;
    for (std::uint32_t i = 0; i < count && !crossing; ++i) {
        const std::uint16_t flags_now = ZELK_TRY(face_flags(c.session, now[i]));
        const std::uint16_t flags_before = ZELK_TRY(face_flags(c.session, before[i]));
        // Collects the current faces' flags for the case without a crossing; the loop stops at the
        // first crossing, and the partial result is then not used.
        all_flags |= flags_now;
        // The two sides may sit on different faces, so the flags are joined before the test. A
        // point still on its old face is no crossing, even if that face has both sides.
        if (now[i] != before[i] && is_wall(static_cast<std::uint16_t>(flags_now | flags_before))) crossing = i;
    }
    if (!crossing) {
        if (!is_wall(all_flags)) return ok();
        ZELK_TRY(on_work(c, [](CarWork& w) { w.car.put_bytes(car::contact_point, w.car.bytes(car::heading_velocity, 12)); }));
        ZELK_TRY(wall_push_back(c));
        return wall_put_back(c);
    }
    const std::uint32_t i = *crossing;
    ZELK_TRY(on_work(c, [&](CarWork& w) { contact_point_from_probe(w.car, i); }));
    const auto u = ZELK_TRY(corners_of(c.session, before[i]));
    const auto v = ZELK_TRY(corners_of(c.session, now[i]));
    // Corner indexes of the old face's edges U1-U2, U3-U1, U4-U3, U2-U4 and the new face's
    // V1-V3, V2-V1, V4-V2, V3-V4.
    constexpr std::array<std::array<std::size_t, 2>, 4> old_edges{{{0, 1}, {2, 0}, {3, 2}, {1, 3}}};
    // These are the old face's edges with their ends swapped, because neighbours wound alike run
    // along a common edge in opposite directions. Old corners {10, 11, 12, 13} and new corners
    // {10, 20, 11, 21} match on U1-U2 and V1-V3, giving 10 and 11.
    constexpr std::array<std::array<std::size_t, 2>, 4> new_edges{{{0, 2}, {1, 0}, {3, 1}, {2, 3}}};
    std::optional<std::array<std::uint32_t, 2>> shared;
    for (const auto& e : old_edges) {
        for (const auto& f : new_edges) {
            if (u[e[0]] == v[f[0]] && u[e[1]] == v[f[1]]) {
                // Stored in the old face's direction, the same winding as the boundary in
                // crossed_edge_contact, because the side of the normal depends on it.
                shared = std::array<std::uint32_t, 2>{u[e[0]], u[e[1]]};
                break;
            }
        }
        if (shared) break;
    }
    // Faces without a common edge, as when a point has passed over a whole face between the two
    // readings, leave no edge to take a normal from.
    if (!shared) {
        ZELK_TRY(wall_push_back(c));
        return wall_put_back(c);
    }
    ZELK_TRY(wall_edge_contact(c.session, (*shared)[0], (*shared)[1]));
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        auto probes = c.session.probe_record.read();
        auto crash = c.session.crash_record.write();
        probe_contact_into_crash(*crash, *probes, w, i);
        motion_into_crash(*crash, w.car);
        return take_contact(c, w, *crash, wall_entry);
    }));
    // Unlike in crossed_edge_contact, the force is taken first, from the place across the wall,
    // and the car is moved back afterwards.
    return wall_put_back(c);
}

Status ground_contact(StepContext& c) {
    // Held outside the lambda because the ground is felt again only after its borrows have ended.
    std::int32_t least = 0;
    ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
        // Both records stay borrowed through the whole lambda, so the put-back at its end calls
        // put_car_back directly instead of borrowing again through put_back.
        auto probes = c.session.probe_record.write();
        auto crash = c.session.crash_record.write();
        // Cleared before the tests, so a return without a crash does not leave an earlier hit
        // showing.
        crash->set_u8(cr::hitbody, 0);
        ZELK_TRY(lowest_body_point(w.car.u32(car::probe_count), w.constant(constants::unit_factor), *crash, *probes));
        least = crash->i32(cr::least_depth);
        if (!is_crash(least, w.car.u8(car::all_wheels_off) != 0)) return ok();
        if (crash->u32(cr::found) != 1) return wall_contacts_refusal("no deepest body point");
        const std::uint32_t point = crash->u32(cr::point);
        if (point > last_probe_point) return wall_contacts_refusal("a body point past 0x3F (the tables' room)");
        crash->set_u8(cr::hitbody, 1);
        contact_point_from_probe(w.car, point);
        ZELK_TRY(crash_contact(*crash, *probes, c.session.course.faces, w.car, point));
        // Set after crash_contact and before the force, so that contact_force starts from a factor
        // of zero.
        crash->set_f32(cr::crash_factor, 0.0f);
        ZELK_TRY(take_contact(c, w, *crash, ground_entry));
        if (least < 0) return put_car_back(w, *probes);
        return ok();
    }));
    // Below the ground the car was put back: it feels the ground again.
    return least < 0 ? c.parts.feel_ground(c) : ok();
}

}  // namespace zelk::physics
