/*
 * Decides whether the deepest body point of a step makes a crash, builds the contact that answers
 * it, and turns stored contact entries into changes of motion. sound_cue_e5 leads from the lowest
 * point through the crash record and the heading factor to contact_force, then sees to the sound
 * and the yaw. The two apply functions work from entries of the physics record, the pushes
 * changing velocity and the turns changing spin. Both use the car's collision matrix, which has to
 * be made for the present orientation beforehand.
 */
#include "physics/crash_contact.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <cmath>

#include "physics/car_vectors.hpp"
#include "physics/contact_force.hpp"
#include "physics/contact_layout.hpp"
#include "physics/ground_normals.hpp"
#include "physics/ground_probes.hpp"
#include "physics/sound_feed.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::physics {

// A depth of -1 is a crash even with wheels on the ground, 100 is one only with all wheels off,
// and 4096 is none either way.
bool is_crash(std::int32_t least_depth, bool all_wheels_off) {
    return least_depth < crash_depth && (least_depth < 0 || all_wheels_off);
}

float crash_factor(float d, float speed_share, float step_length, float f1, float f2) {
    using x87::Value;
    // The heading term runs from 2 at d = -1 through 2.5 at d = 0 to 3 at d = 1, so the car's
    // direction shifts the weight by a fifth at most.
    const Value heading = (Value(d) + Value(1.0)) / Value(2.0) + Value(2.0);
    return ((((heading * Value(speed_share)) * Value(step_length)) * Value(f1)) * Value(f2)).f32();
}

std::int32_t crash_volume(float speed_size) {
    // A speed size of 0.5 gives 25 and so volume 24; a size of 2 gives 100, which is held to 64.
    const double product = (x87::Value(50.0) * x87::Value(speed_size)).f64();
    const double nearest = std::nearbyint(product);
    // The test stands before the cast because C++ leaves the conversion of a NaN or an
    // out-of-range double to an integer undefined.
    if (std::isnan(nearest) || nearest < -2147483648.0 || nearest > 2147483647.0) return 64;
    return std::clamp(static_cast<std::int32_t>(nearest) - 1, 0, 64);
}

float yaw_kept(float up_y) {
    // An up_y of 0 or more keeps the whole yaw, while -1, fully upside down, keeps 63/64 =
    // 0.984375. A NaN fails the comparison and is returned as it is.
    const float v = ((x87::Value(up_y) + x87::Value(64.0)) / x87::Value(64.0)).f32();
    return v >= 1.0f ? 1.0f : v;
}

}  // namespace zelk::physics

namespace zelk::physics {

namespace {

namespace cr = sections::crash_record;
namespace pr = sections::probe_record;
constexpr std::size_t hard_landing_entry = 21;
constexpr std::uint32_t crash_contact_last_point = 63;

// The place of probe point i in one of the record's three lists (x, y, z of 64 each).
std::size_t list_at(std::size_t list, std::size_t axis, std::uint32_t i) {
    // An axis fills its whole list before the next begins: with 64 points, z of point 5 is word 2
    // x 64 + 5 = 133, byte 532 from the list's start.
    return list + 4 * (pr::points * axis + i);
}

}  // namespace

// Both refusals, of the point and of its face, come before the first store, so a failed call
// leaves the crash record as it was.
Status crash_contact(sections::CrashRecord& crash, const sections::ProbeRecord& probes, const SharedTable& faces,
                     CarImage car, std::uint32_t point) {
    if (point >= pr::points) return Error::bad_input("a body point past 0x3F (the tables' room)");
    const std::uint32_t face = car.u32(car::kept_probe_faces + 4 * point);
    const std::uint32_t half = probes.u8(pr::second_half + point) != 0 ? 1 : 0;
    const Vec3 normal = ZELK_TRY(face_half_normal(faces, face, half));
    store3(crash, cr::normal, normal);
    store3(crash, cr::velocity, load3(car, car::velocity));
    store3(crash, cr::spin, load3(car, car::spin));
    for (std::size_t k = 0; k < 3; ++k)
        crash.set_f32(cr::contact_point + 4 * k, probes.f32(list_at(pr::relative, k, point)));
    return ok();
}

Status sound_cue_e5(StepContext& context) {
    Session& session = context.session;
    const std::uint32_t number = current_car_number(session);
    return with_work(context, [&](CarWork& work) -> Status {
        CarImage& car = work.car;
        // Cleared before anything below can fail, and set to 1 only once a deepest point has been
        // accepted, so a step without a crash does not keep the last one's mark.
        car.set_u8(car::crashed, 0);
        auto probes = session.probe_record.write();
        auto crash = session.crash_record.write();
        ZELK_TRY(lowest_body_point(car.u32(car::probe_count), work.constant(constants::unit_factor), *crash, *probes));
        const LowestPoint lowest{crash->u32(cr::found), crash->u32(cr::point), crash->i32(cr::least_depth),
                                 crash->f32(cr::deepbody)};

        if (!is_crash(lowest.least_depth, car.u8(car::all_wheels_off) != 0)) {
            if (number > 7) return Error::bad_input("a current car past 7");
            // Volume 0 is what silences the crash sound. The view word must be exactly 1 here,
            // whereas a crash sounds for any non-zero word, and a waiting hit keeps the silencing
            // back.
            if (context.caller.viewed_cars[number] == 1 && !hit_waiting(context))
                return hit_sound(context, car, crash_sound, 0);
            return ok();
        }
        if (lowest.found != 1) return Error::bad_input("no deepest body point");
        const std::uint32_t point = lowest.point;
        if (point > crash_contact_last_point) return Error::bad_input("a body point past 0x3F (the tables' room)");
        // The kept place takes x and z from the body point but its height from the ground there,
        // so it marks the spot struck and not the point sunk below it.
        car.set_i32(car::crash_place, probes->i32(list_at(pr::place, 0, point)));
        car.set_i32(car::crash_place + 4, probes->i32(pr::ground_height + 4 * point));
        car.set_i32(car::crash_place + 8, probes->i32(list_at(pr::place, 2, point)));
        car.set_u8(car::crashed, 1);
        ZELK_TRY(crash_contact(*crash, *probes, session.course.faces, car, point));

        const Vec3 forward = turned_by(car, car::orientation, Vec3{0.0f, 0.0f, 1.0f});
        const Vec3 normal = load3(*crash, cr::normal);
        const float d = x87::dot3(forward[0], normal[0], forward[1], normal[1], forward[2], normal[2]).f32();
        // The factor has to be in the crash record before contact_force runs, since that call is
        // handed this same record.
        crash->set_f32(cr::crash_factor,
                       crash_factor(d, work.record.f32(record::kept_speed_share), work.constant(constants::step_length),
                                    work.record.f32(record::crash_weights), work.record.f32(record::crash_weights + 4)));
        contact_force(ContactImage(crash->data()), work, 0, hard_landing_entry);

        if (number > 7) return Error::bad_input("a car number past 7");
        if (context.caller.viewed_cars[number] != 0)
            ZELK_TRY(hit_sound(context, car, crash_sound, crash_volume(car.f32(car::abs_speed))));
        work.record.fill(record::pass_fields, 12, 0);
        // Only the second spin word, the yaw, is scaled; the other two keep what they held.
        const float kept = yaw_kept(car.f32(car::orientation + 20));
        car.set_f32(car::spin + 4, (x87::Value(car.f32(car::spin + 4)) * x87::Value(kept)).f32());
        car.set_f32(car::after_crash, crash->f32(cr::after_crash));
        return ok();
    });
}

// Force times step length is the change of velocity. The velocity is rounded to float and stored
// after each entry, so the order of the entries can alter the last bits. With a count of 0 the
// car-frame velocity is not refreshed either.
void apply_crash_pushes(CarWork& work, std::size_t at, std::size_t count) {
    const float step = work.constant(constants::step_length);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t entry = at + record::contact_size * n;
        Vec3 push = load3(work.record, entry + record::force_x);
        for (float& p : push) p = (x87::Value(p) * x87::Value(step)).f32();
        const Vec3 change = turned_by(work.car, car::orientation, push);
        Vec3 velocity = load3(work.car, car::velocity);
        for (std::size_t k = 0; k < 3; ++k) velocity[k] = (x87::Value(velocity[k]) + x87::Value(change[k])).f32();
        store3(work.car, car::velocity, velocity);
        store3(work.car, car::heading_velocity, turned_by(work.car, car::collision_matrix, velocity));
    }
}

void apply_crash_turns(CarWork& work, std::size_t at, std::size_t count) {
    const float step = work.constant(constants::step_length);
    const float factors[3] = {work.constant(constants::turn_across), work.constant(constants::turn_up),
                              work.constant(constants::turn_along)};
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t entry = at + record::contact_size * n;
        // Spin enters the car's frame through the collision matrix and leaves it through the
        // orientation. The two must undo each other, or even an entry with no force would turn the
        // spin.
        Vec3 spin = turned_by(work.car, car::collision_matrix, load3(work.car, car::spin));
        const Vec3 turn = cross3(load3(work.record, entry + record::force_x), load3(work.record, entry + record::point_x));
        // Subtracting push x point equals adding point x push, the usual turning moment of a force
        // at a point.
        for (std::size_t k = 0; k < 3; ++k)
            spin[k] = (x87::Value(spin[k]) - (x87::Value(turn[k]) * x87::Value(step)) * x87::Value(factors[k])).f32();
        store3(work.car, car::spin, turned_by(work.car, car::orientation, spin));
    }
}

}  // namespace zelk::physics
