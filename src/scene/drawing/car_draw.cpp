/*
 * Draws one car in two stages. The set-up fills the object fields from the car's snapshot, its
 * 480-byte parts record and the draw inputs, and builds a face switch table for a copy of the
 * scene; the drawing then runs the body and the remaining wheels through draw_object with those
 * fields. The shine strength has to be in the fields before the part rules run, because they scale
 * it by the damage. The caller's shine strength is put back at the end, even after a refusal.
 */
#include "scene/drawing/car_draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scene/drawing/car_setup.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::scene {
namespace {

using x87::Value;

inline constexpr std::string_view snapshot_outside = "a car's snapshot read outside the race's drawing";
inline constexpr std::string_view car_past_blocks = "a car past the blocks";
inline constexpr std::uint32_t all_parts = 0xFFFFFFFF;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// A part word of 0xFFFFFFFF means the model has no such part and gives an empty mask, so clearing
// with it changes nothing. Other words use their low five bits: word 20 gives 0x100000.
std::uint32_t part_mask(std::uint32_t word) {
    return word == 0xFFFFFFFF ? 0 : 1u << (word & 31);
}

x87::Matrix4 matrix_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    x87::Matrix4 m;
    std::memcpy(m.m.data(), bytes.data() + at, 64);
    return m;
}

x87::Matrix4 product(const x87::Matrix4& a, const x87::Matrix4& b) {
    x87::Matrix4 out, scratch;
    scratch.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    race::compose_matrices(out, a, b, scratch);
    return out;
}

// M, then the two car matrices, then the view matrix.
x87::Matrix4 chain_car_matrices(const x87::Matrix4& m, std::span<const std::uint8_t> parts, const x87::Matrix4& view) {
    return product(product(product(m, matrix_at(parts, 256)), matrix_at(parts, 320)), view);
}

Result<std::span<const std::uint8_t>> parts_of(const CarDrawInputs& in, std::uint32_t car) {
    if (in.parts_records.size() < std::size_t{car + 1} * 480) return refused(car_past_blocks);
    return in.parts_records.subspan(std::size_t{car} * 480, 480);
}

std::uint32_t digit_of(std::uint8_t c) {
    return c >= '0' && c <= '9' ? c - '0' : static_cast<std::uint32_t>((c - 87) & 0xFF);
}

}  // namespace

// The distance is subtracted from 261344 and held to 0 to 0x40000; the shift by 18 divides by
// 0x40000, so the result does not exceed the level. Distance 0 and level 256 give 261344 x 256 >>
// 18 = 255, and from distance 261344 on the result is 0.
std::uint32_t car_shine(std::int32_t shine_distance, std::uint32_t shine_level) {
    const std::int64_t l = std::clamp<std::int64_t>(261344 - std::int64_t{shine_distance}, 0, 0x40000);
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(l) * shine_level) >> 18);
}

Result<std::array<std::uint32_t, 64>> car_face_switches(const CarDrawInputs& in, const CarSnapshotFields& s,
                                                        std::span<const std::uint8_t> parts) {
    std::array<std::uint32_t, 64> w{};
    const std::uint32_t blur_a = std::fabs(s.drive_speed_a) >= 5.0f ? 1 : 0;
    const std::uint32_t blur_b = std::fabs(s.drive_speed_b) >= 5.0f ? 1 : 0;
    w[1] = w[4] = blur_a;
    w[2] = w[3] = blur_b;

    float needle = 0.0f;
    std::memcpy(&needle, parts.data() + 448, 4);
    std::int32_t r = Value(needle).i32();
    if (r <= 0) r = 0;  // the out-of-range value 0x80000000 is below 0 too
    r = std::min(r, 11999);
    // Multiplying by 8389 and shifting by 21 divides by 250: 249 gives 0, 250 gives 1 and the
    // limit 11999 gives 47. That keeps k inside the 48 characters of a car kind.
    const std::uint32_t k = (static_cast<std::uint32_t>(r) * 8389) >> 21;
    const std::uint32_t a = k + 48 * s.car_kind;
    std::uint32_t entry = 0;
    // The characters lie four to a word, so a / 4 picks the word; past 1535 they continue in other
    // parts of the store. Car kind 2 with k = 5 gives a = 101: word 25, byte 1.
    if (a <= 1535) entry = a / 4;
    else if (a <= 1539) entry = 1115;
    else if (a <= 1543) entry = 1116;
    else if (a <= 1599) entry = a / 4 + 731;
    else if (a <= 1663) entry = a / 4 + 144;
    else return refused(number_name_past);
    if (entry >= in.store_words.size()) return refused(number_name_past);
    w[5] = digit_of(static_cast<std::uint8_t>(in.store_words[entry] >> (8 * (k & 3))));

    const std::uint32_t d = s.start_slot_value;
    if (d >= 10) {
        w[6] = d / 10;
        w[7] = d % 10;
        w[9] = 999;
    } else {
        w[6] = w[7] = 999;
        w[9] = d;
    }

    const std::uint32_t g = in.gauge_word >= 12 ? in.gauge_word - 11 : 0;
    // The factor 103 with a shift by 10 divides by 10 over 0 to 69, so i runs from 0 to 6: a gauge
    // word of 21 gives g = 10 and i = 1. A store too short for the entry gives 0 here, not a
    // refusal.
    const std::uint32_t i = (std::min<std::uint32_t>(g, 69) * 103) >> 10;
    w[8] = 1117 + i < in.store_words.size() ? in.store_words[1117 + i] : 0;

    // At or above the limit the dashboard switches keep their initial 0. The negated test lets a
    // NaN damage count as below the limit.
    if (!(s.electrics_damage >= in.electrics_limit)) {
        static constexpr std::array<std::pair<std::uint8_t, std::uint16_t>, 17> dashboard{{
            {10, 460}, {11, 461}, {12, 464}, {13, 465}, {14, 470}, {15, 471}, {16, 472}, {17, 473}, {18, 476},
            {19, 474}, {20, 475}, {22, 466}, {23, 467}, {24, 462}, {25, 463}, {26, 468}, {27, 469}}};
        for (const auto& [word, at] : dashboard) w[word] = parts[at];
    }
    return w;
}

Status car_part_rules(ObjectDraw& draw, const CarDrawInputs& in, const CarSnapshotFields& s) {
    ObjectFields& f = draw.fields;
    const std::uint32_t model = s.car_kind;
    if (model > 33 || !draw.scene.model_word) return refused(model_record_refused);
    const auto word = [&](std::uint32_t at) { return draw.scene.model_word(model, at); };
    std::array<std::uint32_t, 19> m{};  // the model's words at 0, 4, .., 72
    for (std::uint32_t k = 0; k < m.size(); ++k) m[k] = ZELK_TRY(word(4 * k));
    const auto at = [&](std::uint32_t offset) { return m[offset / 4]; };

    std::uint32_t mask52 = part_mask(at(52));
    if (at(52) != 0xFFFFFFFF) {
        if (model == 4 || model == 7) mask52 |= 0x6000000;
        if (model == 13) mask52 |= 0x3000000;
    }
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 7> present{{{0x200, part_mask(at(20))},
                                                                         {0x1000, part_mask(at(40))},
                                                                         {0x2000, mask52},
                                                                         {0x10000, part_mask(at(44))},
                                                                         {0x20000, part_mask(at(48))},
                                                                         {0x8000, part_mask(at(60))},
                                                                         {0x4000, part_mask(at(56))}}};
    f.parts_shown = all_parts;
    for (const auto& [bit, mask] : present)
        if ((s.parts_present & bit) == 0) f.parts_shown &= ~mask;

    f.damage_part = at(16);
    f.part_pair_a = {at(24), at(28)};
    f.part_pair_b = {at(32), at(36)};
    f.lamp_part = at(20);
    const std::uint32_t lamp = part_mask(f.lamp_part);

    f.parts_allowed = all_parts;
    // The second flag replaces the first one's mask when both are set. The lamp part is added to
    // either, so these limits alone cannot hide it.
    if ((in.draw_flags & flag_allowed_a) != 0) f.parts_allowed = at(72) | lamp;
    if ((in.draw_flags & flag_allowed_b) != 0) f.parts_allowed = at(68) | lamp;

    float level = in.damage_low;
    const std::uint32_t damage = in.damage;
    if ((in.draw_flags & flag_no_damage) == 0) {
        // The share rises from 0 at damage 0xA0000 to 1 at 0x1E0000 and is then held between the
        // two damage limits. With limits 0 and 1, damage 0x140000 gives 0.5: the shine strength is
        // halved and the shade below becomes 96 + 72 = 168.
        const Value share = (Value(double(damage)) - Value(655360.0)) / Value(1310720.0);
        float fraction = share.f32();
        if (!(fraction >= in.damage_low)) fraction = in.damage_low;
        if (fraction > in.damage_high) fraction = in.damage_high;
        level = fraction;
        f.shine = static_cast<std::uint32_t>(((Value(1.0) - Value(fraction)) * Value(double(f.shine))).i32());
        if (damage >= 0x140000) {
            f.parts_allowed &= at(64) | lamp;
            for (std::uint32_t part : {f.part_pair_a[0], f.part_pair_a[1], f.part_pair_b[0], f.part_pair_b[1]})
                f.parts_allowed &= ~part_mask(part);
            f.parts_allowed &= ~(part_mask(at(44)) | part_mask(at(48)));
        }
        if (damage >= 0x280000) f.parts_allowed &= ~(mask52 | part_mask(at(56)) | part_mask(at(20)));
        if (damage >= 0x3C0000) f.parts_allowed &= ~(part_mask(at(60)) | part_mask(at(40)));
    }
    f.damage_shade = 96 + static_cast<std::uint32_t>((Value(144.0) * Value(level)).i32());
    if ((in.draw_flags & flag_full_shade) != 0) {
        f.damage_shade = 240;
        if ((in.draw_flags & (flag_allowed_a | flag_allowed_b)) == 0) f.parts_allowed &= at(64) | lamp;
    }
    // This comes last so that the followed car in its own view regains the parts that the flags
    // and the damage took away; parts_shown still leaves out parts the car has lost.
    if (in.view_car && *in.view_car == in.current_car && in.own_view_word != 0) f.parts_allowed = all_parts;
    return ok();
}

bool car_needs_depth_clear(bool flag, const CarSnapshotFields& snapshot, std::uint32_t depth_clear_word) {
    return flag || snapshot.surface_noise_b != 0 || depth_clear_word != 0;
}

Status car_draw(ObjectDraw& draw, const CarDrawInputs& in) {
    ObjectFields& f = draw.fields;
    const std::uint32_t kept_shine = f.shine;
    // The drawing runs inside a lambda so that each early return, refusals included, still passes
    // the two restoring lines at the end.
    const auto run = [&]() -> Status {
        const std::uint32_t n = in.current_car;
        f.shine = car_shine(in.shine_distance, in.car_shine_level);
        if (n <= 7 && draw.scene.race_objects != 0 && !draw.scene.car_models[n]) return refused(drawn_car_without_block);
        if (draw.scene.snapshots_covered) return refused(snapshot_outside);
        if (n >= 8 || n >= in.snapshots.size()) return refused(car_past_blocks);
        const CarSnapshotFields& s = in.snapshots[n];
        const auto parts = ZELK_TRY(parts_of(in, n));
        const auto switches = ZELK_TRY(car_face_switches(in, s, parts));

        ObjectScene scene = draw.scene;
        scene.face_switches = switches;
        ObjectDraw car{scene, f, draw.points, draw.work, draw.view, draw.steps};

        std::uint32_t lamp_state = 0;
        std::memcpy(&lamp_state, parts.data() + 452, 4);
        f.part_pair_choice = lamp_state;
        ZELK_TRY(car_part_rules(car, in, s));

        f.light_index_low = 0;
        f.light_index_high = 255;
        f.light_index = scene.view_light_index;
        f.light_strength = scene.view_light_strength;
        // The first angle is negated here and again in the sine lookup, so the two cancel: its
        // entry is (angle & 0xFF) x 16.
        f.light_angles = {-scene.view_light_angles[0], scene.view_light_angles[1]};
        if (!in.sine_table.empty()) f.light_vector = set_light_direction(in.sine_table, f.light_angles, matrix_at(parts, 256));
        f.light_add = s.light_colour;
        f.object_class = 1;
        f.object_position = s.position;
        f.light_byte = 16;
        f.base_light = 0;
        f.light_word = 3;
        f.object_mode = 0;
        // Each car has 20 object numbers, counted from 80: car 2 has body 120 and wheels 121 to
        // 124.
        const std::uint32_t body = n * 20 + 80;
        f.object_number = body;
        f.matrix = chain_car_matrices(in.poses.empty() ? in.pose : pose_turns(in.poses, in.pose_index, in.angle_unit), parts, in.view);

        for (auto& entry : f.shine_cache) entry.light_word = 0xFFFFFC19;  // -999: no entry matches
        f.shine_cache_on = true;
        ZELK_TRY(draw_object(car, DescriptionSource{2, 0, {}}));
        f.shine_cache_on = false;
        if (in.damage < 0x3C0000) {
            for (std::uint32_t w = 1; w <= 4; ++w) {
                // Wheel w has presence bit 0x20 << (w - 1), from 0x20 to 0x100, and its own matrix
                // at byte 64 x (w - 1), just ahead of the two car matrices at 256 and 320.
                if ((s.parts_present & (0x20u << (w - 1))) == 0) continue;
                f.object_number = body + w;
                f.matrix = chain_car_matrices(matrix_at(parts, 64 * (w - 1)), parts, in.view);
                ZELK_TRY(draw_object(car, DescriptionSource{2, 0, {}}));
            }
        }
        return ok();
    };
    const Status status = run();
    f.damage_part = 0xFFFFFFFF;
    f.shine = kept_shine;
    return status;
}

}  // namespace zelk::scene
