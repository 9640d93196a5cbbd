/*
 * Puts a view's cars into the depth list of its plain slot and hangs light flares on them.
 * add_car_lights walks the race's cars, adds an entry for each one flagged for drawing, and
 * reaches add_car_flare directly in headlight mode or through add_light_part for the points of a
 * light record. CarLightWork carries the scale and draw word between steps, so both must be set
 * before a flare is added. Each flare takes a row in the flare tables and a depth entry that names
 * the row.
 */
#include "scene/workers/car_lights.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "scene/view_texts.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::scene::workers {
namespace {

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The top byte tells draw_list_entry what an entry is, 2 for a car and 1 for a flare; the low bits
// hold its index.
constexpr std::uint32_t car_entry = 0x2000000, flare_entry = 0x1000000;
constexpr std::int32_t light_drop = 45875;
constexpr std::uint32_t headlight_mode = 8;
constexpr std::uint32_t no_flare = 0;

std::uint32_t depth_key_of(std::int32_t z) {
    // The offset keeps the keys in order for negative z down to -0x2000000: that z gives 0, z 0
    // gives 32768 and z 1024 gives 32769. Anything lower wraps round to a large key.
    return (static_cast<std::uint32_t>(z) + 0x2000000u) >> 10;
}

Result<const CarLightSnapshot*> snapshot_of(const CarLightScene& scene, std::uint32_t car) {
    if (car > 7) return refused(race::frame_draw::car_past_blocks);
    if (!scene.snapshots[car]) return refused(race::frame_draw::snapshot_outside);
    return &*scene.snapshots[car];
}

// A light part: its offset in the light record and its two flare objects (0: none).
struct LightPart {
    std::size_t offset;
    std::uint32_t a, b;
};

}  // namespace

std::uint32_t light_record_of(std::uint32_t model) {
    switch (model) {
        case 6: return 11;
        case 31: return 30;
        case 32: return 31;
        default: return model;
    }
}

bool model_kind_check(std::uint32_t model) {
    return model <= 22 || model == 33;
}

Status add_car_flare(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot,
                     std::uint32_t car, const std::array<std::int32_t, 3>& point) {
    const CarLightSnapshot* snapshot = ZELK_TRY(snapshot_of(scene, car));
    std::int32_t turned[3];
    x87::transform_point_to_ints(turned, point.data(), snapshot->matrix);
    for (std::size_t i = 0; i < 3; ++i)
        work.position[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(turned[i]) +
                                                     static_cast<std::uint32_t>(snapshot->position[i]));
    work.object = flare_object;
    const std::uint32_t n = flares.count;
    // Full tables are no error: further flares are dropped, though work already holds their
    // position and object number.
    if (n >= 256) return ok();
    const std::array<std::uint32_t, 6> entry{static_cast<std::uint32_t>(work.position[0]),
                                             static_cast<std::uint32_t>(work.position[1]),
                                             static_cast<std::uint32_t>(work.position[2]), work.draw_word, work.scale,
                                             flare_object};
    for (std::size_t t = 0; t < 6; ++t) flares.tables[t][n] = entry[t];
    const x87::RoundedPoint rotated = x87::transform_point_rounded(work.position.data(), scene.view_matrix);
    work.position_x = rotated.x;
    work.position_y = rotated.y;
    work.depth_key = depth_key_of(rotated.z);
    const std::uint32_t count = slot.depth_count();
    if (count > 4095) return refused(depth_past_table);
    slot.set_depth_entry(count, {work.depth_key, flare_entry | n});
    slot.set_depth_count(count + 1);
    // Counted last, so a refused depth entry leaves the row free for the next flare.
    flares.count = n + 1;
    return ok();
}

Status add_light_part(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot,
                      std::uint32_t car, std::uint32_t record, std::size_t offset, std::uint32_t a, std::uint32_t b) {
    const std::array<std::uint8_t, 17>& switches = scene.part_switches[car & 7];
    const auto flag = [&](std::uint32_t object) -> Result<bool> {
        if (object == no_flare) return false;
        // The subtraction is unsigned, so numbers below 2752 wrap high and are refused too; 2768
        // is the last one accepted.
        if (object - first_light_object > 16) return refused(light_byte_past);
        return switches[object - first_light_object] != 0;
    };
    const bool flag_a = ZELK_TRY(flag(a));
    const bool flag_b = ZELK_TRY(flag(b));
    if (record >= model_count) return refused(light_record_past);
    const std::size_t at = record * light_record_size + offset;
    if (at + 12 > scene.light_records.size()) return refused(light_record_past);
    std::array<std::int32_t, 3> p{};
    std::memcpy(p.data(), scene.light_records.data() + at, 12);
    // An all-zero point stands for no light here. The test has to come before the drop, which
    // would make y non-zero.
    if (p == std::array<std::int32_t, 3>{}) return ok();
    const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[1]) - light_drop);
    if (flag_b) ZELK_TRY(add_car_flare(scene, work, flares, slot, car, {p[0], y, p[2]}));
    // One recorded point serves both flares; this one is mirrored in x.
    if (flag_a) ZELK_TRY(add_car_flare(scene, work, flares, slot, car, {-p[0], y, p[2]}));
    return ok();
}

Status add_car_lights(const CarLightScene& scene, CarLightWork& work, FlareTables& flares, race::PlainSlot& slot) {
    if (!scene.lights_on) return ok();
    const std::uint32_t c = scene.race_cars;
    if (c < 1 || c > 8) return refused(race::frame_draw::no_race_cars);
    for (std::uint32_t i = 0; i < c; ++i)
        if (scene.places[i] == 0) return refused(race::frame_draw::null_car_block);
    // Room for 25 entries a car is asked for up front, more than the 18 that one car can add
    // (itself and 17 flares). Eight cars thus need a count of 3896 or less.
    if (slot.depth_count() > 4096 - 25 * c) return refused(no_room_for_car_lights);

    for (std::uint32_t i = 0; i < c; ++i) {
        const std::uint32_t k = race::blocks_store::checked_handle_car(scene.places[i]);
        if (k > 7) return refused(state_bits_not_car);
        if ((slot.read<race::PlainCell::CarDraw>()->u32(4 * k) & 0x20) == 0) continue;
        const std::uint32_t before = slot.depth_count();
        if (before >= 0x1000) return refused(depth_past_1000);
        const CarLightSnapshot* snapshot = ZELK_TRY(snapshot_of(scene, k));
        work.position = snapshot->position;
        x87::transform_point_to_ints(work.rotated.data(), work.position.data(), scene.view_matrix);
        work.position_x = x87::Value(static_cast<double>(work.rotated[0])).f32();
        work.position_y = x87::Value(static_cast<double>(work.rotated[1])).f32();
        work.depth_key = depth_key_of(work.rotated[2]);
        // The entry carries the race place i, while the snapshot, part switches and draw flags go
        // by the block number k.
        slot.set_depth_entry(before, {work.depth_key, car_entry | i});
        slot.set_depth_count(before + 1);
        if (before > 4071) return refused(no_room_for_flares);

        if (scene.mode == headlight_mode) {
            work.scale = 2;
            const auto& h = scene.headlight;
            const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(h[1]) - light_drop);
            work.draw_word = 0xF0F0F0;
            ZELK_TRY(add_car_flare(scene, work, flares, slot, k, {h[0], y, h[2]}));
            // At x 0 the mirrored flare would fall on the first, so it is left out.
            if (h[0] != 0) ZELK_TRY(add_car_flare(scene, work, flares, slot, k, {-h[0], y, h[2]}));
            continue;
        }
        const std::int32_t m = snapshot->model;
        // The range is tested first because model_kind_check takes an unsigned number. Other
        // models skip the distance test and leave the kept light word as it was.
        if (m >= 0 && m <= 33 && model_kind_check(static_cast<std::uint32_t>(m))) {
            // The car's own entry is already in the list, so a distant car loses just its flares.
            if (snapshot->light_distance >= scene.view_light_distance) continue;
            work.kept_light_word = snapshot->light_word;
        }
        // Held to 0..33 so that the record lies among the 34: -5 reads as 0 and 40 as 33.
        const auto model = static_cast<std::uint32_t>(std::clamp(m, 0, 33));
        const std::uint32_t record = light_record_of(model);
        work.drawing_mode = 1;
        work.light_kind = 3;
        work.scale = 2;
        // add_car_flare copies the draw word into the tables, so each later change applies just to
        // the parts after it.
        work.draw_word = 0x606060;
        const auto part = [&](const LightPart& p) {
            return add_light_part(scene, work, flares, slot, k, record, p.offset, p.a, p.b);
        };
        ZELK_TRY(part({164, 2752, 2753}));
        const bool extra = scene.extra_lights != 0 && (work.kept_light_word & 0x200) != 0;
        if (extra)
            for (const LightPart& p : {LightPart{176, 2762, 2763}, LightPart{188, 2764, 2765}, LightPart{200, 2766, 2767}})
                ZELK_TRY(part(p));
        ZELK_TRY(part({248, model == 13 ? no_flare : 2758, 2759}));
        work.draw_word = 0xC00000;
        ZELK_TRY(part({260, model == 13 || model == 14 ? no_flare : 2760, 2761}));
        work.draw_word = 0x800000;
        for (const LightPart& p : {LightPart{212, 2756, 2757}, LightPart{224, 2768, no_flare}, LightPart{236, 2754, 2755}})
            ZELK_TRY(part(p));
    }
    return ok();
}

}  // namespace zelk::scene::workers
