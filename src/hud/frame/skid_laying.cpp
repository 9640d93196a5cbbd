/*
 * Closes a race frame after its views: lay_skids runs the steps in a fixed order, and a step that
 * fails returns at once with the earlier steps' changes kept. The steps share the Session, where
 * lamps, plates and last skid points live in the car blocks and the marks live in one ring used by
 * all cars. lay_car_skids takes each wheel's last point from its car block, lets lay_wheel add a
 * point to the ring, and stores the index that comes back for the next frame. As the ring is
 * circular, a new point can take over one that belongs to another strip, which is then cut there.
 */
#include "hud/frame/skid_laying.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/states/states.hpp"
#include "hud/overlay/overlay_pass.hpp"
#include "hud/plates/texture_canvas.hpp"
#include "hud/tyre/draw_dial.hpp"
#include "physics/rotate_point_ext.hpp"
#include "sound/car/car_sounds_all.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/math/wrapping.hpp"

namespace zelk::race {
namespace {

namespace at = frame_view::snapshot_at;
using x87::Value;

constexpr std::uint32_t lamp_count = 6;
constexpr std::uint32_t hot_lamp = 10;  // a lamp word past 9 burns the lamp out; exactly 10 sounds it
constexpr std::uint32_t wheel_count = 4;
constexpr std::uint32_t replay_playback = 2;

Error skid_laying_bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

std::uint32_t race_car_count(Session& session) {
    return session.race.view.read()->u32(view_cell::car_count);
}

// The word of car place r of the live store.
std::uint32_t place_word(Session& session, std::uint32_t r) {
    auto store = blocks_store::blocks_store_ref(session);
    // A place without a word reads as 0, the same as a null block, and the callers turn both into
    // an error.
    return blocks_store::place_word(store.image(), r).value_or(0);
}

// The number comes back unchecked; burn_out_lamps compares it with blocks::car_count before
// indexing viewed_cars with it.
std::uint32_t current_car(Session& session) {
    auto store = blocks_store::blocks_store_ref(session);
    return store->u32(blocks_store::word_at(blocks_store::current_car_word));
}

// Step 3: the Session's sound spots, copied word for word, in order, to the car sounds' shared
// spots, which the spot voices read. A silent frame checks them and hands them nowhere.
Status hand_sound_spots(Session& session, FrameContext& context) {
    auto spots = session.frame.sound_spots.read();
    // The count bounds the copy loop on both arrays, so it is refused before the shared count or a
    // spot is changed.
    if (spots->count > sound_spots::room) return skid_laying_bad(too_many_spots);
    if (context.car_sounds == nullptr) return ok();
    RaceSounds& sounds = context.car_sounds->step.sounds;
    sounds.spot_count = spots->count;
    for (std::uint32_t k = 0; k < spots->count; ++k) {
        const auto& words = spots->spots[k];
        sound::SharedSpot& spot = sounds.spots[k];
        spot.id = static_cast<std::int32_t>(words[0]);
        // These words hold the bits of floats, so they are reinterpreted and not converted:
        // 0x3F800000 becomes 1.0, where a numeric cast would give 1,065,353,216.
        spot.xy = {std::bit_cast<float>(words[1]), std::bit_cast<float>(words[2])};
        spot.z = static_cast<std::int32_t>(words[3]);
        spot.kind = static_cast<std::int32_t>(words[4]);
    }
    return ok();
}

// Step 5: every lamp whose word ran past 9 burns out; one reaching exactly 10 while the current
// car is followed by a view also sounds through its car's sound record.
Status burn_out_lamps(Session& session, FrameContext& context, std::uint32_t count) {
    // car is the block number taken from the place's word, while the sounding list keeps the race
    // place r, because the sound objects are indexed by place.
    struct Lamp {
        std::uint32_t car, lamp;
    };
    // Room for six lamps in each car. It is enough because lay_skids refuses a count above
    // blocks::car_count before calling, and the push below has no bound of its own.
    std::array<Lamp, blocks::car_count * lamp_count> lamps{};
    std::array<std::uint32_t, blocks::car_count> sounding{};
    std::size_t lamps_listed = 0, sounds_listed = 0;
    const std::uint32_t current = current_car(session);
    // A count of 0 still goes through place 0.
    const std::uint32_t cars = std::max(count, 1u);
    for (std::uint32_t r = 0; r < cars; ++r) {
        const std::uint32_t word = place_word(session, r);
        if (word == 0) return skid_laying_bad(null_car_block);
        const std::uint32_t car = blocks_store::checked_handle_car(word);
        auto blocks = race::blocks_store::car_blocks_ref(session);
        const std::size_t base = car * blocks::car_size;
        // This is only a shortcut. The sixth flag counts when non-zero and the first five only at
        // exactly 1, but the difference changes no result, since the lamp loop skips a lamp with
        // any non-zero flag itself.
        bool all_out = blocks->u8(base + skid_car::lamp_failed + 5) != 0;
        for (std::uint32_t k = 0; k < 5; ++k) all_out = all_out && blocks->u8(base + skid_car::lamp_failed + k) == 1;
        if (all_out) continue;
        for (std::uint32_t k = 0; k < lamp_count; ++k) {
            // Read unsigned, so a word with its top bit set also compares as past 9.
            const std::uint32_t lamp = blocks->u32(base + skid_car::lamps + 4 * k);
            if (lamp < hot_lamp || blocks->u8(base + skid_car::lamp_failed + k) != 0) continue;
            lamps[lamps_listed++] = {car, k};
            if (lamp != hot_lamp) continue;
            // Tested only when a lamp stands at exactly 10. Returning here leaves all the flags as
            // they were, because they are written after the scan.
            if (current >= blocks::car_count) return skid_laying_bad(current_car_past);
            // A place is listed once for each of its lamps at 10, until the list is full; a
            // repeated place just sets the same trigger bit again.
            if ((context.after_words.viewed_cars[current] & 1) != 0 && sounds_listed < sounding.size())
                sounding[sounds_listed++] = r;
        }
    }
    // The scan's read references have ended by now, so the mutable one does not overlap them, and
    // it is taken only when there is a flag to write.
    if (lamps_listed > 0) {
        auto blocks = session::car_blocks_mut(session);
        for (std::size_t i = 0; i < lamps_listed; ++i)
            blocks->set_u8(lamps[i].car * blocks::car_size + skid_car::lamp_failed + lamps[i].lamp, 1);
    }
    // A listed car's sound object plays its lamp sound.
    if (context.car_sounds == nullptr) return ok();
    RaceSounds& sounds = context.car_sounds->step.sounds;
    for (std::size_t i = 0; i < sounds_listed; ++i)
        sounds.objects[sounding[i]].write()->slots[sound::lamp_slot].trigger |= 1;
    return ok();
}

// Leaves threshold at 0: that value lives in the ring, and lay_car_skids fills it in before
// lay_wheel compares the grip with it.
WheelInputs wheel_inputs(const frame_view::CarSnapshot& s, const PhysicsConstants& k, std::uint32_t w) {
    WheelInputs in;
    in.squeezed = s.u32(at::wheel_squeeze + 4 * w) != 0;
    // Grip is held per pair of wheels: w / 2 gives the first float to wheels 0 and 1 and the
    // second to wheels 2 and 3.
    in.grip = s.f32(at::skid_grip + 4 * (w / 2));
    // Wheels 0 to 3 are bits 5 to 8 of the parts word.
    in.present = ((s.u32(at::parts_present) >> (5 + w)) & 1) != 0;
    in.ground = {s.i32(at::wheel_ground_x + 4 * w), s.i32(at::wheel_ground_height + 4 * w),
                 s.i32(at::wheel_ground_z + 4 * w)};
    for (std::size_t i = 0; i < in.orientation.size(); ++i) in.orientation[i] = s.f32(at::crash_matrix + 4 * i);
    in.angle_factor = k.at(constants::turn_per_radian);
    in.unit_factor = k.at(constants::unit_factor);
    return in;
}

// Step 8: the marks of every race car's four wheels.
Status lay_car_skids(Session& session, std::uint32_t count) {
    const std::uint32_t cars = std::min(count, static_cast<std::uint32_t>(blocks::car_count));
    // All cars are checked before the ring is touched, so a car without its block fails the step
    // with no mark laid. The number from checked_handle_car is dropped; the call is made for its
    // check.
    for (std::uint32_t r = 0; r < cars; ++r) {
        const std::uint32_t word = place_word(session, r);
        if (word == 0) return skid_laying_bad(race_car_without_block);
        blocks_store::checked_handle_car(word);
    }
    auto ring = session::write(session.skid_block);
    const float threshold = ring->f32(skid_ring::grip_threshold);
    auto tables = session::read(session.engine_tables);
    const engine_tables::Payload table_bytes(tables->data(), engine_tables::payload_size);
    for (std::uint32_t r = 0; r < cars; ++r) {
        // Must be set before the car's wheels are laid: lay_wheel copies it from the ring into the
        // link of each point it lays. Place 3 gives 8.
        ring->set_u32(skid_ring::car_bit, 1u << r);
        auto car = ZELK_TRY(blocks_store::block_mut(session, r));
        const std::uint32_t number =
            ZELK_TRY(blocks_store::snapshot_place(blocks_store::StorePlace::live(session.blocks_store), r));
        // One snapshot serves the four wheels, but the last points are read from the live car
        // block, where they are also written back.
        const frame_view::CarSnapshot snapshot = ZELK_TRY(frame_view::car_snapshot(session, number));
        for (std::uint32_t w = 0; w < wheel_count; ++w) {
            WheelInputs in = wheel_inputs(snapshot, session.physics_constants, w);
            in.threshold = threshold;
            const std::size_t last_at = skid_car::last_points + 4 * w;
            const std::int32_t last = car.record().i32(last_at);
            // The result is stored even when nothing was laid. A -1 ends the wheel's strip, so its
            // next mark starts a new one instead of being joined across the gap.
            const std::int32_t laid = ZELK_TRY(lay_wheel(ring.image(), table_bytes, in, w, last));
            car.record().set_i32(last_at, laid);
        }
    }
    return ok();
}

// Step 10: the third and fourth views draw no plates; their requests are taken as drawn.
void take_further_plates(Session& session) {
    std::uint32_t views = session.race.view.read()->u32(view_cell::views);
    // Views count from 0, so a count of 3 handles view 2 alone, 4 handles views 2 and 3, and 2 or
    // fewer handles none.
    for (std::uint32_t view = 2; view < std::min(views, 4u); ++view) {
        std::optional<std::uint32_t> car;
        // Only the car number leaves this statement; the block handle is gone before the mutable
        // reference below is taken.
        if (auto block = blocks_store::player_block(session, view)) car = block->car();
        if (!car) continue;
        auto blocks = session::car_blocks_mut(session);
        const std::size_t base = *car * blocks::car_size;
        const std::int32_t wanted = blocks->i32(base + skid_car::plate_wanted);
        // 0 means no request. It is also what the fourth view finds when it follows the same car
        // as the third, as the first pass has cleared the word.
        if (wanted == 0) continue;
        blocks->set_i32(base + skid_car::plate_drawn, wanted);
        blocks->set_i32(base + skid_car::plate_wanted, 0);
        blocks->set_i32(base + skid_car::plate_repaint, 1);
        blocks->set_u8(base + skid_car::plate_valid, 1);
    }
}

// The half-width (5,461, 0) turned about the vertical axis by a 16-bit turn: (x, z).
std::array<std::int32_t, 2> half_width_at(engine_tables::Payload tables, std::uint16_t angle) {
    // The 16-bit angle goes into the upper half of a 32-bit turn: 0x4000 becomes 0x40000000. The
    // turned y is dropped, as the offset has no height.
    const auto turned =
        engine_tables::rotate_to_ints(tables, skid_ring::half_width, 0, 0, static_cast<std::uint32_t>(angle) << 16);
    return {turned[0], turned[2]};
}

}  // namespace

// Returns -1 when the wheel leaves no mark, last when it has not moved, and otherwise the slot
// just filled. The index checks come before any point or link is written, so a failure changes
// only the scratch point. The ring's car bit must already be that of the wheel's car.
Result<std::int32_t> lay_wheel(skid_ring::PayloadMut ring, engine_tables::Payload tables, const WheelInputs& in,
                               std::uint32_t wheel, std::int32_t last) {
    // Written as a negated >= so that a NaN grip or threshold also lays nothing.
    if (!in.squeezed || !(in.grip >= in.threshold) || !in.present) return -1;

    // The wheel's point: its ground point and the mark's offset to its side, turned with the car.
    const double side = (wheel % 2 == 0) ? skid_ring::half_width : -skid_ring::half_width;
    // Only x is set: 5,461 for wheels 0 and 2 and -5,461 for wheels 1 and 3, so the two wheels of
    // a pair are shifted to opposite sides.
    const x87::X87Extended offset[3] = {x87::f64_to_f80(side), x87::f64_to_f80(0.0), x87::f64_to_f80(0.0)};
    x87::X87Extended turned[3];
    scene::rotate_point_ext(turned, in.orientation, offset);
    std::array<std::int32_t, 3> p{};
    for (std::size_t k = 0; k < 3; ++k) {
        p[k] = math::wrap_add(in.ground[k], x87::f80_to_i32(turned[k]));
        // The scratch point is updated even if the wheel turns out not to have moved.
        ring.set_i32(skid_ring::scratch_point + 4 * k, p[k]);
    }

    if (last >= 0 && last < static_cast<std::int32_t>(skid_ring::point_count)) {
        const auto centre = skid_ring::point_at(ring, static_cast<std::uint32_t>(last)).centre();
        // Height is not compared, so a wheel that only rises or sinks keeps its point. Without
        // this test a standing wheel would use up a slot on each call.
        if (centre[0] == p[0] && centre[2] == p[2]) return last;  // the wheel has not moved
    }

    const std::uint32_t slot = ring.u32(skid_ring::next_slot);
    if (slot >= skid_ring::point_count) return skid_laying_bad(skid_slot_outside);
    const skid_ring::Link old = skid_ring::link_at(ring, slot);
    const auto in_ring = [](std::int16_t i) { return i == skid_ring::no_point || (i >= 0 && i < 1024); };
    // Both old links are used as indices when the slot is cut out below, so they must be no_point
    // or 0 to 1,023.
    if (!in_ring(old.next) || !in_ring(old.previous)) return skid_laying_bad(skid_slot_outside);

    // A slot that is the wheel's own last point (the ring came round to it) starts a new strip:
    // linking the point to itself would close its strip into a loop.
    if (last == static_cast<std::int32_t>(slot)) last = -1;

    // The first point of a strip has no direction yet. With both halves at 0 its two edges fall on
    // the point itself, and the next point gives it its width.
    std::int32_t hx = 0, hz = 0;
    std::uint16_t angle = 0;
    skid_ring::Point previous_point;
    if (last != -1) {
        // Catches a last point that is neither -1 nor in the ring; the standing-still test above
        // merely passes over it.
        if (last < 0 || last >= static_cast<std::int32_t>(skid_ring::point_count)) return skid_laying_bad(last_skid_outside);
        previous_point = skid_ring::point_at(ring, static_cast<std::uint32_t>(last));
        const auto centre = previous_point.centre();
        const double dx = math::wrap_sub(p[0], centre[0]);
        const double dz = math::wrap_sub(p[2], centre[2]);
        // With dx as the first argument, angle 0 is travel along +z, and the half-width (5,461, 0)
        // then lies across the path.
        const std::int32_t turn = (Value(fdlibm::atan2(dx, dz)) * Value(in.angle_factor) * Value(in.unit_factor)).i32();
        // Keeping the low 16 bits wraps a negative turn to the same direction: -16,384 becomes
        // 49,152.
        angle = static_cast<std::uint16_t>(turn);
        const auto half = half_width_at(tables, angle);
        hx = half[0];
        hz = half[1];
    }

    skid_ring::set_point(ring, slot,
                         {{math::wrap_sub(p[0], hx), p[1], math::wrap_sub(p[2], hz)}, {math::wrap_add(p[0], hx), p[1], math::wrap_add(p[2], hz)}});

    // Cut the slot out of the strip it belonged to, then chain it behind the wheel's last point.
    if (old.previous != skid_ring::no_point) {
        auto link = skid_ring::link_at(ring, static_cast<std::uint32_t>(old.previous));
        // The older part of the cut strip now ends here; the newer part, below, loses its link
        // back and begins at its next point.
        link.next = skid_ring::no_point;
        skid_ring::set_link(ring, static_cast<std::uint32_t>(old.previous), link);
    }
    if (old.next != skid_ring::no_point) {
        auto link = skid_ring::link_at(ring, static_cast<std::uint32_t>(old.next));
        link.previous = skid_ring::no_point;
        skid_ring::set_link(ring, static_cast<std::uint32_t>(old.next), link);
    }
    const auto car_bit = static_cast<std::uint16_t>(ring.u32(skid_ring::car_bit));
    // Replaces the whole old link, so it has to follow the cut. For a new strip last is -1, which
    // no_point must equal for this to read as no link.
    skid_ring::set_link(ring, slot,
                        {skid_ring::no_point, static_cast<std::int16_t>(last), static_cast<std::int16_t>(angle), car_bit});
    if (last != -1) {
        const auto l = static_cast<std::uint32_t>(last);
        // Read after the cut, because the slot's old next may be this very point; an earlier copy
        // would put the removed link back.
        skid_ring::Link link = skid_ring::link_at(ring, l);
        link.next = static_cast<std::int16_t>(slot);
        skid_ring::Point point = skid_ring::point_at(ring, l);
        if (link.previous == skid_ring::no_point) {
            // The strip's first point takes the strip's direction and its width.
            link.angle = static_cast<std::int16_t>(angle);
            point.a[0] = math::wrap_sub(point.a[0], hx);
            point.a[2] = math::wrap_sub(point.a[2], hz);
            point.b[0] = math::wrap_add(point.b[0], hx);
            point.b[2] = math::wrap_add(point.b[2], hz);
        } else {
            // A joint lies across the mean of the two segments' directions.
            const auto a0 = static_cast<std::uint16_t>(link.angle);
            // The signed 16-bit difference takes the short way round. From 65,000 to 1,000 it is
            // 1,536, half of that is 768, and the joint wraps to 232; a plain mean would give
            // 33,000, nearly the opposite direction.
            const auto difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(angle - a0));
            const auto joint = static_cast<std::uint16_t>(a0 + (difference >> 1));
            const auto j = half_width_at(tables, joint);
            // The edges are rebuilt around the centre and not turned from where they are, so the
            // point stays in place. Its link keeps the angle of the segment that led to it.
            const auto c = point.centre();
            point.a = {math::wrap_sub(c[0], j[0]), c[1], math::wrap_sub(c[2], j[1])};
            point.b = {math::wrap_add(c[0], j[0]), c[1], math::wrap_add(c[2], j[1])};
        }
        skid_ring::set_link(ring, l, link);
        skid_ring::set_point(ring, l, point);
    }
    // The slot moves on only when a point was laid, and returns to 0 after the last one.
    ring.set_u32(skid_ring::next_slot, slot + 1 == skid_ring::point_count ? 0 : slot + 1);
    return static_cast<std::int32_t>(slot);
}

AfterViewsParts after_views_parts(Session& session) {
    AfterViewsParts parts;
    {
        // Each block releases its handle before the next is taken, so none is still held when
        // lay_skids starts the parts.
        auto store = blocks_store::blocks_store_ref(session);
        parts.overlays = store->u32(overlays_off_byte) == 0 && *session.finish_running.read() == 0;
    }
    {
        const auto settings = owner_shared::settings::read(session);
        parts.skids = settings->u8(settings_cell::glow_frozen) == 0 && settings->u8(settings_cell::skids_off) == 0;
    }
    parts.dial = session.replay_mode.read()->u32(sections::replay_mode::mode) != replay_playback;
    return parts;
}

Status lay_skids(Session& session, FrameContext& context) {
    ZELK_TRY(blocks_store::car0_block(session));
    // May be null. The drawing states and the scene are then left out, while lamps, skid marks and
    // plate requests are still handled.
    draw_calls::DrawRecorder* main = context.owner.scratch[0].recorder;
    if (main != nullptr) {
        draw_calls::states::set_frame_states(*main, 0, context.owner.frame_word);
        draw_calls::states::set_frame_states(*main, 1, context.owner.frame_word);
    }
    ZELK_TRY(hand_sound_spots(session, context));
    const std::uint32_t count = race_car_count(session);
    // Has to come before burn_out_lamps, whose lists have room for this many cars and no more.
    if (count > blocks::car_count) return skid_laying_bad(too_many_race_cars);
    ZELK_TRY(burn_out_lamps(session, context, count));
    if (main != nullptr) draw_calls::states::settle_frame_states(*main);

    // The switches are read once, so a part that changes one of them does not affect the parts
    // after it in this frame.
    const AfterViewsParts parts = after_views_parts(session);
    // The views' 3D is drawn before the HUD is noted: only it is drawn at the render scale and
    // hashed as a scene frame.
    if (main != nullptr) draw_calls::fans::draw_scene_frame(*main);
    if (parts.overlays) ZELK_TRY(draw_frame_overlays(session, context));
    if (parts.skids && count != 0) ZELK_TRY(lay_car_skids(session, count));
    if (FrameTextures& t = context.textures; t.store != nullptr && t.texts != nullptr) {
        TexturePlateCanvas canvas(*t.store, t.plate_typeface);
        ZELK_TRY(draw_name_plates(session, *t.texts, t.plates, canvas));
    }
    // Runs whether or not the plates above were drawn, so the further views' requests do not pile
    // up when there is no texture store.
    take_further_plates(session);
    return parts.dial ? draw_tyre_change_dial(session, context) : ok();
}

}  // namespace zelk::race
