/*
 * Turns line positions into places and places back into line positions. place_at_checkpoint blends
 * the points and headings of two neighbouring checkpoints by a 16.16 share and writes the result
 * to both the start place record and the current car. nearest_checkpoint stores the queried x and
 * z in the owner's words, and nearest_checkpoint_between measures from those words, reading
 * checkpoint coordinates through a cache kept per thread.
 */
#include "physics/start/start_place.hpp"

#include <algorithm>
#include <vector>

#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race::start_place {

namespace sp = sections::start_place;

namespace {

constexpr std::string_view caller = "race::start_place";
constexpr std::size_t nearest_distance_at = 2224;  // physics record f32
constexpr std::uint32_t face_point_at = 4;

std::uint32_t numsorted(Session& session) {
    return owner_shared::numsorted(session);
}

// The scene point of checkpoint p's face.
Result<std::uint32_t> checkpoint_point(Session& session, std::uint32_t p) {
    const std::uint32_t face = session::checkpoint_entry(session, p);
    return course::face_word_at(session.course.faces, face, face_point_at);
}

// vc + (((vc2 - vc) x share) >> 16): the difference as a signed 32-bit value, the product in 64
// bits, the result cut to 32 bits.
std::uint32_t between(std::uint32_t vc, std::uint32_t vc2, std::uint32_t share) {
    // Taking the difference as signed makes a heading turn the short way round: from 0xF0000000 to
    // 0x10000000 it is +0x20000000, so a share of 0x8000 (a half) gives 0, not the opposite
    // direction. A share of 0 returns vc unchanged.
    const auto difference = static_cast<std::int64_t>(static_cast<std::int32_t>(vc2 - vc));
    const std::int64_t step = (difference * static_cast<std::int64_t>(share)) >> 16;
    return vc + static_cast<std::uint32_t>(step);
}

// The checkpoints' (x, z) as last read by this thread, kept while the course stays the one they
// were read from: the same Session, its faces unchanged and its point count the same. An entry
// holds while its checkpoint still names the same line face.
struct CheckpointCache {
    std::uint64_t session = 0;
    std::uint64_t face_changes = 0;
    std::uint32_t point_count = 0;
    struct Entry {
        // Without this flag an untouched entry, whose line_face is 0, would pass for a hit on face
        // 0 at (0, 0).
        bool filled = false;
        std::uint32_t line_face = 0;
        std::int32_t x = 0;
        std::int32_t z = 0;
    };
    std::vector<Entry> entries;
};
// One per thread, so filling it needs no lock; each thread reads the coordinates for itself.
thread_local CheckpointCache cache;

CheckpointCache& cache_for(Session& session) {
    const std::uint64_t changes = session.course.face_changes.load(std::memory_order_acquire);
    const std::uint32_t points = session.course_header.read()->words[0];
    // A change in any of the three drops the whole table, since every kept coordinate may then be
    // out of date. A checkpoint that merely names another face is caught entry by entry in
    // checkpoint_plan.
    if (cache.session != session.serial || cache.face_changes != changes || cache.point_count != points) {
        cache.session = session.serial;
        cache.face_changes = changes;
        cache.point_count = points;
        cache.entries.assign(checkpoint_room, {});
    }
    return cache;
}

// The index p must be below checkpoint_room, the size cache_for gives the table. The entry is
// written after all lookups have succeeded, so a failed one leaves no half-filled entry behind.
Result<std::pair<std::int32_t, std::int32_t>> checkpoint_plan(Session& session, CheckpointCache& kept,
                                                              std::uint32_t p) {
    const std::uint32_t line_face = session::checkpoint_entry(session, p);
    CheckpointCache::Entry& entry = kept.entries[p];
    if (entry.filled && entry.line_face == line_face) return std::pair{entry.x, entry.z};
    const std::uint32_t point = ZELK_TRY(course::face_word_at(session.course.faces, line_face, face_point_at));
    const std::int32_t x = ZELK_TRY(point_coordinate(session, point, 0));
    const std::int32_t z = ZELK_TRY(point_coordinate(session, point, 2));
    entry = {true, line_face, x, z};
    return std::pair{x, z};
}

}  // namespace

Result<std::int32_t> point_coordinate(Session& session, std::uint32_t point, std::uint32_t coordinate) {
    scene_points::PointOverlay overlay;
    return scene_points::coordinate_at(session.course, overlay, point, coordinate, caller);
}

Result<Placed> place_at_checkpoint(Session& session) {
    const std::uint32_t n = numsorted(session);
    if (n > checkpoint_room) return Error::bad_input(std::string(too_many_checkpoints));
    // Has to come before the clamps below, where n - 1 would wrap for an empty list.
    if (n == 0) return Error::bad_input(std::string(no_checkpoints));
    std::uint32_t wanted = 0, share = 0;
    {
        auto place = session.start_place.read();
        wanted = place->u32(sp::checkpoint);
        share = place->u32(sp::share);
    }
    // With five checkpoints, a wanted position of 4 or more gives c = c2 = 4: the two ends are
    // equal, the blend adds nothing and the share has no effect.
    const std::uint32_t c = std::min(wanted, n - 1), c2 = std::min(c + 1, n - 1);
    std::array<std::uint32_t, 3> at_c{}, at_c2{};
    // Both points are read in full before anything is written, so an error here leaves the start
    // place and the car untouched.
    for (auto [p, coordinates] : {std::pair{c, &at_c}, std::pair{c2, &at_c2}}) {
        const std::uint32_t point = ZELK_TRY(checkpoint_point(session, p));
        for (std::uint32_t k = 0; k < 3; ++k)
            (*coordinates)[k] = static_cast<std::uint32_t>(ZELK_TRY(point_coordinate(session, point, k)));
    }
    const std::uint32_t heading =
        between(session::checkpoint_c_entry(session, c), session::checkpoint_c_entry(session, c2), share);
    const auto x = static_cast<std::int32_t>(between(at_c[0], at_c2[0], share));
    const auto height = static_cast<std::int32_t>(between(at_c[1], at_c2[1], share) + place_lift);
    const auto z = static_cast<std::int32_t>(between(at_c[2], at_c2[2], share));
    {
        auto place = session.start_place.write();
        place->set_u32(sp::heading, heading);
        place->set_i32(sp::x, x);
        place->set_i32(sp::height, height);
        place->set_i32(sp::z, z);
    }
    // The same offsets car_starts uses for place and heading. Pitch and roll are left alone;
    // settle_car resets them.
    auto car = session.current_car.write();
    car->set_i32(216, x);
    car->set_i32(220, height);
    car->set_i32(224, z);
    car->set_u32(1832, heading);
    return Placed{heading, height};
}

Result<std::uint32_t> nearest_checkpoint(Session& session, PhysicsOwnerWords& owner, std::int32_t x, std::int32_t z) {
    const std::uint32_t n = numsorted(session);
    if (n > checkpoint_room) return Error::bad_input(std::string(too_many_checkpoints));
    // Stored before the search, which takes its point from the owner, and stored even when there
    // are no checkpoints. In that case the result is 0 and the distance in the physics record
    // keeps its old value.
    owner.query_x = x;
    owner.query_z = z;
    if (n == 0) return 0u;
    const auto [index, distance] = ZELK_TRY(nearest_checkpoint_between(session, owner, 0, n));
    const double unit = session.physics_constants.at(constants::unit_factor);
    session::physics_record_mut(session)->set_f32(nearest_distance_at,
                                                  static_cast<float>(static_cast<double>(distance) / unit));
    return index;
}

// Searches positions a up to but not including b, measuring from owner.query_x and query_z, which
// the caller must have set. An empty range gives index 0 with distance 0xFFFFFFFF.
Result<std::pair<std::uint32_t, std::uint32_t>> nearest_checkpoint_between(Session& session,
                                                                           const PhysicsOwnerWords& owner,
                                                                           std::uint32_t a, std::uint32_t b) {
    if (numsorted(session) > checkpoint_room) return Error::bad_input(std::string(too_many_checkpoints));
    if (a < b && b - a > checkpoint_room) return Error::bad_input(std::string(too_many_measures));
    const std::uint32_t end = std::min(b, checkpoint_room);
    CheckpointCache& kept = cache_for(session);
    std::uint32_t best = 0xFFFFFFFFu, best_index = 0;
    // In any other mode each checkpoint's length is computed in full.
    const bool may_skip = x87::active_mode() == 0;
    for (std::uint32_t i = a; i < end; ++i) {
        if (i >= checkpoint_room) return Error::bad_input(std::string(checkpoint_past));
        const auto [x, z] = ZELK_TRY(checkpoint_plan(session, kept, i));
        const auto dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(owner.query_x));
        const auto dz = static_cast<std::int32_t>(static_cast<std::uint32_t>(z) - static_cast<std::uint32_t>(owner.query_z));
        // Below 2^26 the square of best + 1 is at most 2^52, which a double holds exactly, so the
        // comparison is not blurred by rounding. The starting best of 0xFFFFFFFF fails this test,
        // so the first checkpoint is measured.
        if (may_skip && best < 0x4000000u) {
            // A checkpoint further than the best by its squares cannot beat it: no root taken.
            const double reach = static_cast<double>(best) + 1.0;
            // The extra 1 in reach keeps near ties in play, because lengths are whole numbers.
            // With best at 100, the offset (100, 10) has squares of 10100, under 10201, and is
            // measured; (101, 0) reaches 10201 and is skipped.
            if (double(dx) * dx + double(dz) * dz >= reach * reach) continue;
        }
        const auto d = static_cast<std::uint32_t>(x87::int_pair_length(dx, dz));
        // On equal distances the later position wins: if 3 and 7 are equally near, the result is
        // 7. A strict comparison would change which checkpoint a car starts from.
        if (d <= best) {
            best = d;
            best_index = i;
        }
    }
    return std::pair{best_index, best};
}

}  // namespace zelk::race::start_place
