/*
 * Follows the current car along the course in four ordered parts: find its checkpoint, count steps
 * off the line or turned away, move the route checkpoint, then test the next split. The car's
 * fields are read and written in short on_work blocks, and the searches and cues run between them
 * on copied values. The distance to the course passes through the physics record, where
 * find_checkpoint leaves it for the off-line test. A crossed split rewrites both checkpoints,
 * which steers the next step's search.
 */
#include "physics/course/split_crossing.hpp"

#include <string>

#include "physics/contact_layout.hpp"
#include "physics/race_fields.hpp"
#include "physics/race_rules.hpp"
#include "physics/sound_feed.hpp"
#include "sound/pace_notes.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace sr = sections::split_record;

// The car's fields of its place along the course. The checkpoint it is at is its nearest
// checkpoint (near blp); the route checkpoint is cur blp.
constexpr std::size_t at_checkpoint = car::nearest_checkpoint;
constexpr std::size_t route_checkpoint = car::checkpoint;
constexpr std::size_t checkpoint_offset = 1384;  // 2 i32: across, along (bloffstx, bloffstz)
constexpr std::size_t turned_steps = 488;        // offtrack
constexpr std::size_t off_line_steps = car::stray_count;  // offcours
constexpr std::size_t turned_cue_time = 496;     // nextofft
constexpr std::size_t off_line_cue_time = 500;   // nextoffc
// The physics record's distances.
constexpr std::size_t course_distance = 2224;

constexpr std::uint32_t last_checkpoint = 0x1418;
constexpr std::uint32_t split_room = 0x40;
constexpr std::uint32_t section_entries = 5144;
constexpr std::int32_t route_reach = 3;
constexpr float line_reach = 32.0f;
// Angles here use the whole 32-bit range as one turn, so this is three eighths of a turn, or 135
// degrees either way from the course direction.
constexpr std::uint32_t turned_away = 0x60000000;
constexpr std::size_t split_crossing_split_scale = 4060;  // 1 / 65,536
constexpr std::size_t angle_half = constants::half;
constexpr std::string_view split_crossing_caller = "physics::passed_split_point";

Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The scene point of checkpoint n's course record.
Result<race::scene_points::Point> checkpoint_point(Session& session, std::uint32_t n) {
    // Absent faces or points are refused up front, before the chain of lookups from checkpoint to
    // face record, and from that record's word 4 to the scene point.
    if (session.course.faces.absent() || session.course.scene_points.absent()) return refusal(no_course);
    const std::uint32_t face = session::checkpoint_entry(session, n);
    const std::uint32_t point = ZELK_TRY(course::face_word_at(session.course.faces, face, 4));
    race::scene_points::PointOverlay overlay;
    return race::scene_points::point_at(session.course, overlay, point, split_crossing_caller);
}

// The checkpoint the car at (x, z) is at, from the one it was at; the distance measure goes to
// the physics record.
Result<std::uint32_t> find_checkpoint(Session& session, std::uint32_t count, std::uint32_t was, std::int32_t x,
                                      std::int32_t z) {
    // With no checkpoints the stored course distance is left as it was, so the caller then reads
    // the value of an earlier step.
    if (count == 0) return 0u;
    race::start_place::PhysicsOwnerWords owner;
    owner.query_x = x;
    owner.query_z = z;
    // The first search covers just the neighbourhood of the old checkpoint: was = 10 passes the
    // bounds 9 and 12. At was = 0 the lower bound stays 0, since 0 - 1 would wrap to a huge
    // unsigned number.
    const std::uint32_t first = was == 0 ? 0 : was - 1;
    const auto [near, d] = ZELK_TRY(race::start_place::nearest_checkpoint_between(session, owner, first, was + 2));
    const float unit = session.physics_constants.at(constants::unit_factor);
    session::physics_record_mut(session)->set_f32(course_distance, (Value(d) / Value(unit)).f32());
    std::uint32_t checkpoint = near;
    // A car too far from that neighbourhood is searched for over the whole course. The distance
    // stored above is still the one from the narrow search, so such a car is measured against
    // where it was tracked.
    if (d > tracked_reach) checkpoint = ZELK_TRY(race::start_place::nearest_checkpoint(session, owner, x, z));
    if (checkpoint > last_checkpoint) return refusal(checkpoint_past);
    return checkpoint;
}

// The cue to the player of the current car, when it is a player's car with a sound record in
// use: players 0 and 1 through the sound owner's own two records.
Status queue_cue(StepContext& c, std::uint32_t number, std::uint32_t cue) {
    // A number past 7 is refused because it indexes the eight-entry tables below. The later exits
    // return ok, as having nobody to hear the cue is no error.
    if (number > 7) return refusal(current_car_past_7);
    CourseTracking* tracking = c.caller.tracking;
    if (tracking == nullptr || tracking->car_kinds[number] != 1) return ok();
    const std::uint32_t player = tracking->car_players[number];
    if (player >= race::owner_shared::player_count(c.session)) return ok();
    SoundFeed* feed = c.caller.sound;
    if (feed == nullptr) return ok();
    const std::uint32_t record = player < 2 ? feed->sounds.player_objects[player] : player;
    if (record > 8 || record >= feed->sounds.sound_object_count) return ok();
    if (record > 7) return refusal(car_past_7);
    auto object = feed->sounds.objects[record].write();
    return sound::queue_sound_cue(1, cue, *object, feed->shared);
}

bool playing_back(Session& session) {
    return session.replay_mode.read()->u32(sections::replay_mode::mode) == 2;
}

}  // namespace

// The bearing is scaled to a 16-bit angle and then multiplied by 65,536 to match the 32-bit
// direction. Adding a quarter turn (0x40000000) lets one sign test cover the half circle around
// the direction. A bearing a quarter turn below it gives 0 and passes; a quarter turn above gives
// 0x80000000, which is negative, and fails. The unsigned arithmetic wraps, so directions near zero
// need no special case.
bool crossed_split(double dx, double dz, std::uint32_t direction, float angle_scale, float unit) {
    const double t = x87::atan2_over_pi(dx, dz);
    const std::int32_t bearing = ((Value(t) * Value(angle_scale)) * Value(unit)).i32();
    const auto difference =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(bearing) * 65536u - direction + 0x40000000u);
    return difference >= 0;
}

Status passed_split_point(StepContext& c) {
    Session& session = c.session;
    const std::uint32_t number = current_car_number(session);
    const std::uint32_t count = race::owner_shared::numsorted(session);
    std::int32_t x = 0, z = 0;
    std::uint32_t was = 0, splits = 0;
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        x = w.car.i32(car::position);
        z = w.car.i32(car::position + 8);
        was = w.car.u32(at_checkpoint);
        splits = w.car.u32(car::splits_passed);
    }));

    // 1. The checkpoint and the offset from it.
    const std::uint32_t checkpoint = ZELK_TRY(find_checkpoint(session, count, was, x, z));
    if (splits > split_room) return refusal(split_past);
    if (c.caller.tracking != nullptr) c.caller.tracking->current_checkpoint = checkpoint;
    std::array<std::int32_t, 2> offset{};
    // Checkpoint 5144 passes the range check in find_checkpoint but lies past the section entries,
    // so it takes direction 0 and never moves the route checkpoint in part 3.
    const std::uint32_t direction = checkpoint < section_entries ? session::checkpoint_c_entry(session, checkpoint) : 0;
    // The last checkpoint keeps a zero offset: with count = 100, checkpoint 98 gets one and 99
    // does not.
    if (checkpoint + 1 < count) {
        const auto point = ZELK_TRY(checkpoint_point(session, checkpoint));
        auto engine = session::read(session.engine_tables);
        const auto turned = engine_tables::rotate_to_int_pair(
            engine_tables::Payload(engine->data(), engine_tables::payload_size), x87::int_difference(point[0], x), 0,
            x87::int_difference(point[2], z), 0u - direction);
        // The turned pair is stored in swapped order, because the car's field holds across first
        // and along second.
        offset = {turned[1], turned[0]};
    }
    const float distance = session::physics_record_ref(session)->f32(course_distance);

    // 2. Off the line and the wrong way.
    bool turned_due = false, off_line_due = false;
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        CarImage& car = w.car;
        car.set_u32(at_checkpoint, checkpoint);
        car.set_i32(checkpoint_offset, offset[0]);
        car.set_i32(checkpoint_offset + 4, offset[1]);
        // Once the time is up or the car has finished, its place is still stored but the counts
        // and warnings stand still.
        if (car.i32(car::time_up_count) != 0 || car.i32(car::finish_count) != 0) return;
        // The difference is taken in 64 bits because both numbers are unsigned: checkpoint 2
        // against route 5 must give -3, which is still within reach.
        const std::int64_t apart = std::int64_t{checkpoint} - std::int64_t{car.u32(route_checkpoint)};
        if (apart >= -route_reach && apart <= route_reach && distance < line_reach) {
            car.set_i32(off_line_steps, 0);
            // The cue time is reset along with the count, so a new spell off the line again waits
            // 300 steps for its first warning.
            car.set_i32(off_line_cue_time, first_warning);
        } else {
            car.set_i32(off_line_steps, car.i32(off_line_steps) + 1);
        }
        const auto heading = static_cast<std::int32_t>(car.u32(car::body_angles) - direction);
        // The negation is done unsigned so that a heading of exactly half a turn, 0x80000000, has
        // a defined size.
        const std::uint32_t away = heading < 0 ? 0u - static_cast<std::uint32_t>(heading) : static_cast<std::uint32_t>(heading);
        if (away < turned_away) {
            car.set_i32(turned_steps, 0);
            car.set_i32(turned_cue_time, first_warning);
        } else {
            car.set_i32(turned_steps, car.i32(turned_steps) + 1);
        }
        // During playback the counts above still run, but no cue falls due.
        if (playing_back(session)) return;
        if (car.i32(turned_steps) >= car.i32(turned_cue_time)) {
            // The cue time moves on from its own last value, so an unbroken spell warns at steps
            // 300, 3300, 6300 and so on.
            car.set_i32(turned_cue_time, car.i32(turned_cue_time) + warning_repeat);
            turned_due = true;
        }
        if (car.i32(off_line_steps) >= car.i32(off_line_cue_time)) {
            car.set_i32(off_line_cue_time, car.i32(off_line_cue_time) + warning_repeat);
            off_line_due = true;
        }
    }));
    // The flags carry the decision out of the on_work block, so cues are queued after the car's
    // fields are written. The cue time has already moved on even if queueing fails.
    if (turned_due) ZELK_TRY(queue_cue(c, number, wrong_way_cue));
    if (off_line_due) ZELK_TRY(queue_cue(c, number, off_line_cue));

    // 3. The route checkpoint.
    if (checkpoint < section_entries && session::checkpoint_entry_5143(session, checkpoint) == splits + 1)
        ZELK_TRY(on_work(c, [&](CarWork& w) { w.car.set_u32(route_checkpoint, checkpoint); }));

    // 4. The split crossing.
    std::uint32_t split_count = 0, f = 0;
    {
        auto record = session.split_record.read();
        split_count = record->u32(sr::split_count);
        // The list is read only while a split remains, which keeps the index within the listed
        // splits.
        if (splits < split_count) f = record->u32(sr::split_list + 4 * splits);
    }
    const bool checks_off = c.caller.tracking != nullptr && c.caller.tracking->split_checks_off;
    if (splits >= split_count || checks_off) return ok();
    if (f > last_checkpoint) return refusal(checkpoint_past);
    const auto point = ZELK_TRY(checkpoint_point(session, f));
    const PhysicsConstants& k = session.physics_constants;
    const std::int32_t to_x = x87::int_difference(point[0], x), to_z = x87::int_difference(point[2], z);
    const double length = x87::length2(static_cast<double>(to_x), static_cast<double>(to_z));
    const float split_distance = (Value(length) * Value(k.at(split_crossing_split_scale))).f32();
    session::physics_record_mut(session)->set_f32(split_point_distance, split_distance);
    // The negated test also stops on a NaN distance. The distance is stored before this exit, so
    // it stays current for cars far from the split.
    if (!(split_distance < line_reach)) return ok();
    if (!crossed_split(to_x, to_z, session::checkpoint_c_entry(session, f), k.at(angle_half),
                       k.at(constants::unit_factor)))
        return ok();
    // Putting the car at the split's checkpoint centres the next search there: f = 120 gives the
    // bounds 119 and 122. At most one split is counted in a step, from the count read at its
    // start.
    return on_work(c, [&](CarWork& w) {
        w.car.set_u32(route_checkpoint, f);
        w.car.set_u32(at_checkpoint, f);
        w.car.set_u32(car::splits_passed, splits + 1);
    });
}

}  // namespace zelk::physics
