/*
 * Works out the light in a race view from two sources, car headlights and course lamps, both kept
 * in one LampWork. The planning step picks the cars whose headlights count and marks the work as
 * planned, which lighting any place requires; it then lights the camera's place itself. Lamps come
 * from the lit faces and are filed into both LampWork and the slot's depth list. Lighting a place
 * sums both sources byte by byte with saturation, using whichever lamps are filed at that moment.
 */
#include "race/frame_draw/view_lamps.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "race/frame_draw/course_view_lists.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::race::frame_draw {

namespace {

using x87::Value;

Error view_lamps_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Adds the lowest `bytes` bytes separately, each stopping at 255 so no carry spills into the next
// colour byte; higher bytes stay as in a. For example, 0x00F020 + 0x002010 gives 0x00FF30.
std::uint32_t add_bytes(std::uint32_t a, std::uint32_t b, unsigned bytes) {
    std::uint32_t out = a;
    for (unsigned k = 0; k < bytes; ++k) {
        const std::uint32_t sum = ((a >> (8 * k)) & 0xFF) + ((b >> (8 * k)) & 0xFF);
        out = (out & ~(0xFFu << (8 * k))) | (std::min<std::uint32_t>(sum, 255) << (8 * k));
    }
    return out;
}

// The brightness a headlight of strength s gives a place at car-space (x, y, z).
std::uint32_t headlight_light(const std::array<std::int32_t, 3>& d, float range, std::int32_t strength) {
    // The brightest spot lies 0x200000 along the car's z axis, not at the car. Doubling x makes
    // the light fall off twice as fast sideways as lengthwise.
    const Value dz = static_cast<double>(std::int64_t{d[2]} - 0x200000), dx = 2.0 * d[0], r = range;
    const Value e = ((dz * dz) + (dx * dx)) * r * r;
    std::int64_t h = 0;
    // A value too large for 32 bits leaves h at 0, so very distant places stay dark. Otherwise h
    // runs from 510 down to 0 at i = 1024; i = 400 gives 2 * (256 - 100) = 312.
    if (e.f64() >= -2147483648.0 && e.f64() < 2147483648.0) {
        const std::uint32_t i = static_cast<std::uint32_t>(x87::f64_to_i32(x87::round_integer(e.f64())));
        h = 2 * std::clamp<std::int64_t>(256 - std::int64_t{i >> 2}, 0, 255);
    }
    // Height fades linearly and reaches zero at 0x100000 above or below the car.
    const std::int64_t u = std::clamp<std::int64_t>((0x100000 - std::abs(std::int64_t{d[1]})) >> 12, 0, 255);
    // With h = 510, u = 255 and strength 128 this gives 508 * 128 >> 8 = 254; the cap at 255 keeps
    // the result a valid ramp index.
    const std::uint64_t a = ((static_cast<std::uint64_t>(h * u) >> 8) * static_cast<std::uint32_t>(strength)) >> 8;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(a, 255));
}

}  // namespace

Status light_place(const LightScene& scene, LampWork& lamps, LitPlace& place) {
    if (lamps.lamp_count > 16) return view_lamps_refused(more_than_16_lamps);
    if (!lamps.planned) return view_lamps_refused(lit_before_planned);
    if (lamps.headlight_count > 8) panic("a headlight past the eight");
    std::uint32_t colour = 0;
    for (std::uint64_t k = 0; k < lamps.headlight_count; ++k) {
        const Headlight& light = lamps.headlights[k];
        const auto& car = scene.cars[static_cast<std::size_t>(light.car) & 7];
        if (!car) return view_lamps_refused(snapshot_outside);
        const std::int32_t d[3] = {place.position[0] - car->position[0], place.position[1] - car->position[1],
                                   place.position[2] - car->position[2]};
        std::int32_t turned[3];
        x87::transform_point_to_ints(turned, d, car->inverse);
        place.car_space = {turned[0], turned[1], turned[2]};
        const std::uint32_t a = headlight_light(place.car_space, scene.range, light.strength);
        colour = add_bytes(colour, scene.ramp[a], 4);
    }
    for (std::int32_t n = 0; n < lamps.lamp_count; ++n) {
        const Lamp& lamp = lamps.lamps[static_cast<std::size_t>(n)];
        // A lamp without strength is passed over before its point is looked up, and leaves
        // lamp_colour unchanged.
        if (lamp.strength == 0) continue;
        const auto p = ZELK_TRY(scene.scene_point(lamp.point));
        std::array<std::int64_t, 3> far{};
        for (int i = 0; i < 3; ++i) far[i] = std::abs(std::int64_t{(p[i] - place.position[i]) >> 8});
        // Sorting lets the weights 75, 96 and 242 go to the smallest, middle and largest axis
        // distance, which approximates the straight-line distance without a square root.
        std::sort(far.begin(), far.end());
        // At the lamp itself, strength 8 gives 0x200000 * 8 >> 17 = 128; with 4096 units on one
        // axis only, it gives 67. Past the reach the sum turns negative and clamps to 0.
        const std::int64_t w = std::clamp<std::int64_t>(
            ((0x200000 - 75 * far[0] - 96 * far[1] - 242 * far[2]) * lamp.strength) >> 17, 0, 255);
        std::uint32_t added = 0;
        for (unsigned k = 0; k < 3; ++k)
            added |= static_cast<std::uint32_t>((((lamp.colour >> (8 * k)) & 0xFF) * w) >> 8) << (8 * k);
        // Three bytes only: the top byte stays as the headlights left it.
        colour = add_bytes(colour, added, 3);
        place.lamp_colour = lamp.colour;
    }
    // Stored only at the end, so a refusal keeps the earlier colour, though car_space may already
    // have changed.
    place.colour = colour;
    return ok();
}

Result<std::uint32_t> plan_view_lamps(const HeadlightRace& race, const LightScene& scene, LampWork& lamps, LitPlace& camera) {
    if (race.race_cars < 1 || race.race_cars > 8) return view_lamps_refused(no_race_cars);
    for (std::uint32_t c = 0; c < race.race_cars; ++c) {
        if (race.handles[c] == 0) return view_lamps_refused(null_car_block);
        (void)blocks_store::checked_handle_car(race.handles[c]);
    }
    if (lamps.lamp_count > 16) return view_lamps_refused(more_than_16_lamps);
    camera.position = race.camera;

    enum { by_car, by_players, by_replay } mode = by_players;
    std::uint32_t k = race.player_count;
    // The lights flag takes precedence over a replay mask, and the mask over the player count. A
    // mask of 0b101 tests cars 0 and 2 and makes k 2.
    if (race.lights_flag) {
        mode = by_car;
    } else {
        if (race.replay_mask > 255) return view_lamps_refused(replay_players_past);
        if (race.replay_mask != 0) {
            mode = by_replay;
            k = static_cast<std::uint32_t>(std::popcount(race.replay_mask));
        }
    }
    if (race.view_slot >= 4 && mode != by_car) return view_lamps_refused(view_past_four);
    const std::uint32_t viewed = race.view_slot < 2 ? race.player_cars[race.view_slot & 1] : race.player_base + race.view_slot;
    const bool all = race.all_cars == 1;
    std::array<Headlight, 8> found{};
    std::uint64_t count = 0;
    for (std::uint32_t c = 0; c < race.race_cars; ++c) {
        bool taken = false;
        if (mode == by_car) {
            taken = all || c == race.lights_car;
        } else {
            const bool tested = all || (mode == by_players ? c < race.player_count : ((race.replay_mask >> c) & 1) != 0);
            // With several players, modes other than 0 and 2 light only the viewed car, and only
            // if it also passed the test above.
            taken = tested && (k == 1 || race.game_mode == 0 || race.game_mode == 2 || c == viewed);
        }
        if (!taken) continue;
        if (c > 7) return view_lamps_refused(car_past_blocks);
        const auto& car = scene.cars[c];
        if (!car) return view_lamps_refused(snapshot_outside);
        // Read before the lights are checked, so a failed read refuses the plan even for a car
        // with its lights off.
        const std::int32_t strength = race.headlight_strength ? ZELK_TRY(race.headlight_strength(c)) : 0;
        if (car->lights_on != 1) continue;
        if (count == 8) return view_lamps_refused(headlights_past_eight);
        found[count++] = {static_cast<std::int32_t>(c), strength};
    }
    // Committed after every car has passed, so a refusal in the loop keeps the previous
    // headlights.
    lamps.headlights = found;
    lamps.headlight_count = count;
    // Must be set before the call below, which refuses unplanned work.
    lamps.planned = true;
    ZELK_TRY(light_place(scene, lamps, camera));
    // Ambient goes only into the returned colour; camera.colour stays without it.
    return add_bytes(camera.colour, race.ambient, 4);
}

Status add_lit_face_lamps(const SharedTable& faces, std::span<const std::uint32_t> lit_faces, const LightScene& scene,
                          const x87::Matrix4& view, LampWork& lamps, PlainSlot& slot, std::uint32_t& current_key) {
    if (lit_faces.size() > 0x100) return view_lamps_refused(lit_faces_past);
    if (lit_faces.empty()) {
        lamps.lamp_count = 0;
        return ok();
    }
    // Checked before the old lamps are dropped. From at most 0xFF0 entries, sixteen lamps can
    // bring the list to 0x1000 at most.
    if (slot.depth_count() >= 0xFF1) return view_lamps_refused(no_room_for_lamps);
    lamps.lamp_count = 0;
    for (const std::uint32_t face : lit_faces) {
        const std::uint8_t slot_byte = ZELK_TRY(course::face_byte(faces, face, 1));
        // Once sixteen lamps are filed the remaining faces are skipped, but their slot byte is
        // still read and can still fail.
        if (slot_byte != lamp_slot_byte || lamps.lamp_count == 16) continue;
        const std::uint32_t n = static_cast<std::uint32_t>(lamps.lamp_count);
        const std::uint32_t point = ZELK_TRY(course::face_word_1(faces, face));
        const std::uint8_t strength = ZELK_TRY(course::face_byte(faces, face, 17));
        lamps.lamps[n] = {point, strength, 0xFFFFFF};
        const auto p = ZELK_TRY(scene.scene_point(point));
        const std::int32_t at[3] = {p[0], p[1], p[2]};
        const x87::RoundedPoint turned = x87::transform_point_rounded(at, view);
        current_key = depth_key(turned.z);
        const std::uint32_t count = slot.depth_count();
        if (count >= list_room) return view_lamps_refused(depth_past_table);
        // The item number carries the lamp's index, so the third lamp is filed as 0x3000002.
        slot.set_depth_entry(count, {current_key, lamp_item + n});
        slot.set_depth_count(count + 1);
        // Raised last, so a lamp whose point or depth entry failed is not counted.
        lamps.lamp_count = static_cast<std::int32_t>(n + 1);
    }
    return ok();
}

}  // namespace zelk::race::frame_draw
