/*
 * Tests the current car's corners against each other driven car and settles every hit at once,
 * changing the velocities of both cars in their own images. The other cars' handles are resolved
 * to block indices first, then each car is handled in its own on_work call. A corner is carried
 * into the other car's frame, where the box test is a plain comparison on each axis. A hit puts
 * the current car back, exchanges velocity, pushes the two apart and may cue a sound. Modes other
 * than single and arcade return without touching anything.
 */
#include "physics/car_collisions.hpp"

#include <array>
#include <span>
#include <string>

#include "physics/bump_sound.hpp"
#include "physics/car_vectors.hpp"
#include "physics/contact_layout.hpp"
#include "physics/helpers.hpp"
#include "physics/put_back.hpp"
#include "physics/sound_feed.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace bs = race::blocks_store;

constexpr std::array<Vec3, 8> car_collisions_corners{{{-0.9f, -0.8f, -1.8f},
                                       {0.9f, -0.8f, -1.8f},
                                       {-0.9f, 0.8f, -1.8f},
                                       {0.9f, 0.8f, -1.8f},
                                       {-0.9f, -0.8f, 1.8f},
                                       {0.9f, -0.8f, 1.8f},
                                       {-0.9f, 0.8f, 1.8f},
                                       {0.9f, 0.8f, 1.8f}}};
constexpr Vec3 half_size{0.9f, 0.8f, 1.8f};

x87::Matrix4 car_collisions_matrix_at(const CarImage& car, std::size_t at) {
    x87::Matrix4 m;
    for (std::size_t i = 0; i < 16; ++i) m.m[i] = car.f32(at + 4 * i);
    return m;
}

// Subtracts as unsigned so that positions at opposite ends of the range wrap instead of
// overflowing: the lowest integer minus the highest gives 1.
std::int32_t difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

Status car_collisions(StepContext& c) {
    Session& session = c.session;
    const std::int32_t mode = game_mode(session);
    if (mode != mode_single && mode != mode_arcade) return ok();
    const std::uint32_t count = session.race.view.read()->u32(race::view_cell::car_count);
    // This limit also keeps k inside the eight-entry arrays used below.
    if (count > 8) return Error::bad_input("more than eight cars (g_carBlocks' room)");
    const std::uint32_t current = current_car_number(session);
    const std::uint32_t racing = count == 0 ? 1 : count;
    std::array<std::uint32_t, 8> blocks{};
    {
        // All handles are checked before the contact loop starts, so a null one ends the call
        // before a car has been changed.
        auto store = bs::blocks_store_ref(session);
        for (std::uint32_t k = 0; k < racing; ++k) {
            if (k == current) continue;
            const std::uint32_t handle = store->u32(bs::word_at(bs::car_places_word + k));
            if (handle == bs::no_car) return Error::bad_input("a null car block");
            blocks[k] = bs::checked_handle_car(handle);
        }
    }
    for (std::uint32_t k = 0; k < racing; ++k) {
        if (k == current) continue;
        ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
            auto cars = session::car_blocks_mut(session);
            CarImage other(cars->data() + blocks[k] * blocks::car_size);
            // A car without a driver value takes no part.
            if (other.u8(car::driver) == 0) return ok();
            const float unit = w.constant(constants::unit_factor);
            // The box's carrying matrix is made once per car: a put-back of one corner moves the
            // current car, but the later car_collisions_corners are still tested where the car was.
            x87::Matrix4 shift;
            for (int i = 0; i < 4; ++i) shift.at(i, i) = 1.0f;
            // The fourth row holds the offset from the other car in integer position units, so the
            // corners are scaled by the same unit before the turn and divided by it afterwards.
            for (int axis = 0; axis < 3; ++axis)
                shift.at(3, axis) = static_cast<float>(
                    difference(w.car.i32(car::position + 4 * axis), other.i32(car::position + 4 * axis)));
            x87::Matrix4 a, b, scratch;
            race::compose_matrices(a, car_collisions_matrix_at(w.car, car::orientation), shift, scratch);
            *session.contact_matrix.write() = a;
            // The first product takes a corner from the current car's frame to an offset from the
            // other car; this one turns that offset into the other car's frame.
            race::compose_matrices(b, a, car_collisions_matrix_at(other, car::collision_matrix), scratch);
            for (const Vec3& corner : car_collisions_corners) {
                x87::X87Extended in[3], out[3];
                for (int i = 0; i < 3; ++i) in[i] = x87::f64_to_f80((Value(corner[i]) * Value(unit)).f64());
                scene::rotate_point_ext(out, std::span<const float, 15>(b.m.data(), 15), in);
                Vec3 q{};
                bool inside = true;
                for (int i = 0; i < 3; ++i) {
                    q[i] = (Value(x87::f80_to_f64(out[i])) / Value(unit)).f32();
                    // A point exactly on a face is outside, and so is a NaN, since its comparison
                    // fails.
                    inside = inside && magnitude(q[i]) < half_size[i];
                }
                if (!inside) continue;

                {
                    auto probes = session.probe_record.read();
                    ZELK_TRY(put_car_back(w, *probes));
                }
                store3(*session.crash_record.write(), sections::crash_record::hit_point, q);
                w.record.fill(record::hit_push, 12, 0);
                w.car.set_u8(car::touched, 1);
                other.set_u8(car::touched, 1);
                Vec3 mine = load3(w.car, car::velocity), theirs = load3(other, car::velocity);
                Vec3 apart{};
                // The relative speed is taken before the blend changes both velocities, so the
                // sound follows the speed of the impact.
                for (int i = 0; i < 3; ++i) apart[i] = (Value(mine[i]) - Value(theirs[i])).f32();
                x87::X87Extended length;
                x87::length3_f32(length, apart.data());
                const float relative = x87::f80_to_f32(length);
                for (int i = 0; i < 3; ++i) {
                    // Both old values are copied first because each new one needs them. With 10
                    // against 0 the current car keeps 4 and the other gets 6, so the sum stays 10.
                    const float m = mine[i], t = theirs[i];
                    mine[i] = (Value(0.4f) * Value(m) + Value(0.6f) * Value(t)).f32();
                    theirs[i] = (Value(0.6f) * Value(m) + Value(0.4f) * Value(t)).f32();
                }
                Vec3 h{};
                // Half the vector from the other car to this one, measured after the put-back.
                // Cars 2 apart along x give 1, so the push there equals the bump factor. It is
                // added to one car and taken from the other, which drives them apart and leaves
                // the sum of the velocities unchanged.
                for (int i = 0; i < 3; ++i)
                    h[i] = ((Value(difference(w.car.i32(car::position + 4 * i), other.i32(car::position + 4 * i))) /
                             Value(unit)) *
                            Value(0.5))
                               .f32();
                Vec3 push{};
                x87::f80_scale3(push.data(), h.data(), x87::f64_to_f80(w.constant(constants::bump_factor)));
                for (int i = 0; i < 3; ++i) {
                    mine[i] = (Value(mine[i]) + Value(push[i])).f32();
                    theirs[i] = (Value(theirs[i]) - Value(push[i])).f32();
                }
                store3(other, car::velocity, theirs);
                // The car-frame velocity must follow each change of the world velocity, and each
                // car needs its own matrix for it.
                store3(other, car::heading_velocity, turned_by(other, car::collision_matrix, theirs));
                store3(w.car, car::velocity, mine);
                store3(w.car, car::heading_velocity, turned_by(w.car, car::collision_matrix, mine));
                // Guards the index into viewed_cars just below.
                if (current > 7) return Error::bad_input("a car number past 7");
                if (c.caller.viewed_cars[k] != 0 || c.caller.viewed_cars[current] == 1) {
                    // A gentle touch has no volume and cues nothing, though the velocities have
                    // already changed.
                    if (auto volume = bump_volume(relative)) ZELK_TRY(hit_sound(c, w.car, bump_sound, *volume));
                }
            }
            return ok();
        }));
    }
    return ok();
}

}  // namespace zelk::physics
