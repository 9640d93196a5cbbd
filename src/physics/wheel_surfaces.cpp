/*
 * Works out what ground lies under five probe points and how well it grips. For each point, the
 * face's base and overlay textures are read at the quarter the point stands on, and their ground
 * values are mixed by the overlay's share. The results go to per-point lists in the car and the
 * physics record. After the loop they are folded into grip sums, a count of hard wheels and a
 * least value, and the last point's blends are passed to the course cell. An error part way leaves
 * the values already written in place.
 */
#include "physics/wheel_surfaces.hpp"

#include <array>

#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::physics {

using x87::Value;

namespace {

// Points 0 to 3 are the wheels; point 4 joins the per-point lists and the least value but is left
// out of the grip sum and the hard wheel count.
constexpr std::size_t point_count = 5;
constexpr std::size_t wheel_count = 4;
constexpr std::uint32_t condition_count = 6;
constexpr std::uint32_t kind_count = 16;

// Where the sub-step reads and writes, by point p where a list.
namespace at {
constexpr std::size_t table_choice_present = 0;  // Car byte 0, bit 0
constexpr std::size_t table_choice = 4;          // Car word 1: the condition column 0..5
constexpr std::size_t wear_word = 240;           // Car word 60, 0..256
constexpr std::size_t least_value = car::ground_bump;  // Car f32
constexpr std::size_t hard_count = 1872;         // Car word 468
// A list holds five 4-byte entries, so the lists follow one another every 20 bytes, from 1672 to
// 1812.
constexpr std::size_t base_kind = 1672;          // Car, one word a point
constexpr std::size_t overlay_kind = 1692;
constexpr std::size_t value_b = 1712;  // Car f32
constexpr std::size_t base_value_1 = 1732;
constexpr std::size_t overlay_value_1 = 1752;
constexpr std::size_t base_value_2 = 1772;
constexpr std::size_t overlay_value_2 = 1792;
constexpr std::size_t overlay_share = 1812;  // Car f32
// The physics record.
constexpr std::size_t blend_w8 = 880, blend_w9 = 900, blend_w1 = 920, blend_w0 = 940;
constexpr std::size_t base_grip = 952, overlay_grip = 956;
constexpr std::size_t blend_w8_copy = 976, blend_w9_copy = 980;
constexpr std::size_t hard_ground = 1852;
constexpr std::size_t wear_blend = 1908;
constexpr std::size_t grip_sum = 1932;
constexpr std::size_t grip_1 = 1936, grip_2 = 1956, grip_3 = 1976;
constexpr std::size_t value_a = 1996;
constexpr std::size_t base_quarter = 2016, overlay_quarter = 2036;
constexpr std::size_t grip_factor_2 = 2144, grip_factor_3 = 2148, grip_factor_1 = 2152;
constexpr std::size_t least_value_factor = 2192;
// The texture infos' columns.
constexpr std::uint32_t kind_column = 16, value_2_column = 20, value_1_column = 24, surface_column = 44;
}  // namespace at

// The twelve words of the ground record of a kind, at the head of the physics record.
constexpr std::size_t ground_record(std::uint32_t kind, std::size_t word) {
    // Kind 2, word 5 is at 96 + 20 = 116. Sixteen kinds fill bytes 0 to 767, so a kind has to be
    // below kind_count before it is used here.
    return 48 * kind + 4 * word;
}
// This word holds an index into grip_table, not a row number: the third row is 26.
constexpr std::size_t grip_row_word = 4;

// Rows of 13: the row's own entry, then the condition columns of one half and of the other.
constexpr std::array<std::int32_t, 104> grip_table = {
    1,   1,  1,   1,   1,  1,  1,  1,  1,  1,   1,  1,  1,   //
    120, 120, 115, 105, 90, 80, 75, 80, 95, 105, 85, 75, 75,  //
    85,  65, 70,  75,  85, 80, 65, 60, 65, 70,  75, 80, 65,   //
    75,  45, 50,  55,  75, 70, 55, 40, 45, 50,  65, 70, 55,   //
    75,  40, 45,  50,  65, 70, 75, 40, 45, 50,  65, 70, 75,   //
    70,  40, 45,  50,  70, 65, 50, 35, 40, 45,  60, 65, 50,   //
    75,  35, 40,  45,  60, 65, 75, 35, 40, 45,  60, 65, 75,   //
    65,  25, 30,  35,  50, 55, 65, 25, 30, 35,  50, 55, 65,   //
};

constexpr bool hard_kind(std::uint32_t kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 12;
}

// A share of 0 gives a and 1 gives b; t is not clamped, so a share outside that range goes beyond
// them.
Value lerp(Value a, Value b, Value t) {
    return a + t * (b - a);
}

std::size_t of(std::size_t list, std::size_t p) {
    return list + 4 * p;
}

// One layer of a face (its base, or its overlay) at a point.
struct Layer {
    std::uint32_t texture = 0;
    std::uint32_t quarter = 0;
    std::uint32_t kind = 0;
    std::uint32_t value_1 = 0;
    std::uint32_t value_2 = 0;
    Value grip = 0.0;
};

// The quarter of the face that the fraction bits name under the layer's split code.
std::uint32_t quarter_of(std::uint32_t split, std::uint32_t x, std::uint32_t w) {
    // Bit 2 of the split code swaps the two axis bits, then the other codes mirror them. Split 5
    // with x = 1 and w = 0 gives a = 1 ^ 1 = 0 and b = 0 ^ 1 = 1, so quarter 2. For one-bit inputs
    // the result is 0 to 3.
    const bool d = (split & 4) != 0;
    std::uint32_t a = d ? x : w, b = d ? w : x;
    if (split & 1) a ^= 1;
    if (split >= 2 && split <= 5) b ^= 1;
    return a + 2 * b;
}

// Tells in which half a fraction lies. With a unit of 65536, 0.75 becomes 49152, whose bit 15 is
// 1, and 0.25 becomes 16384, whose bit 15 is 0.
std::uint32_t half_bit(float fraction, float unit) {
    return (static_cast<std::uint32_t>((Value(fraction) * Value(unit)).i32()) >> 15) & 1;
}

// Texture and quarter must be set first, as they choose the bytes: each column is four bytes wide,
// one byte for each quarter.
Status read_layer(const session::MaterialPlace& infos, Layer& layer) {
    layer.kind = ZELK_TRY(session::texture_info_byte(infos, layer.texture, at::kind_column + layer.quarter));
    layer.value_1 = ZELK_TRY(session::texture_info_byte(infos, layer.texture, at::value_1_column + layer.quarter));
    layer.value_2 = ZELK_TRY(session::texture_info_byte(infos, layer.texture, at::value_2_column + layer.quarter));
    return ok();
}

}  // namespace

// Checks the face list and the condition before anything is written. The ground words and factors
// in the record are inputs, so they must be in place before the call.
Status wheel_surfaces(CarWork& work, const SurfaceSources& sources) {
    CarImage& car = work.car;
    RecordImage& record = work.record;
    if (sources.faces.absent()) return Error::bad_input(std::string(sources.faces.absent_text()));
    const std::uint32_t condition = car.u32(at::table_choice);
    // The condition must be below 6 because each half of a grip row has six condition columns.
    if ((car.u8(at::table_choice_present) & 1) == 0 || condition >= condition_count)
        return Error::bad_input(std::string(surface_index_past));
    const Value light = car.f32(car::light_share);
    const Value unit = work.constant(constants::unit_factor);
    const Value byte_scale = work.constant(constants::throttle_scale);
    const Value percent = work.constant(3956);

    std::array<Value, point_count> shares{}, values_a{};
    std::array<Layer, 2> last{};
    std::array<std::uint32_t, point_count> hard{};
    for (std::size_t p = 0; p < point_count; ++p) {
        const std::uint32_t n = car.u32(of(car::probe_words, p));
        // Computed in 64 bits so that a large face number cannot wrap round to a small offset and
        // pass.
        if (static_cast<std::uint64_t>(n) * course::face_size + course::face_size > sources.faces.byte_length())
            return Error::bad_input(std::string(course::outside));
        const std::uint32_t word_0 = ZELK_TRY(course::face_word_at(sources.faces, n, 0));
        const std::uint32_t word_8 = ZELK_TRY(course::face_word_at(sources.faces, n, 32));
        const std::uint32_t word_9 = ZELK_TRY(course::face_word_at(sources.faces, n, 36));

        const float u = sources.probes.f32(of(sections::probe_record::weight_b, p));
        const float v = sources.probes.f32(of(sections::probe_record::weight_c, p));
        const std::uint32_t flip = sources.probes.u8(sections::probe_record::second_half + p) & 1;
        // On the second half of the face both axis bits are inverted, so that the quarter is still
        // counted from the same corner.
        const std::uint32_t x = flip ^ half_bit(v, static_cast<float>(unit.f64()));
        const std::uint32_t w = flip ^ half_bit(u, static_cast<float>(unit.f64()));

        Layer base, overlay;
        base.texture = (word_0 >> 8) & 0xFF;
        overlay.texture = (word_8 >> 8) & 0xFF;
        base.quarter = quarter_of(word_0 & 7, x, w);
        overlay.quarter = quarter_of(word_8 & 7, x, w);
        record.set_u32(of(at::base_quarter, p), base.quarter);
        record.set_u32(of(at::overlay_quarter, p), overlay.quarter);
        ZELK_TRY(read_layer(sources.infos, base));
        ZELK_TRY(read_layer(sources.infos, overlay));

        // The share stays 0, which leaves the base layer alone in the blends, unless the overlay
        // passes the tests below.
        Value t = 0.0;
        const std::uint8_t surface = ZELK_TRY(session::texture_info_byte(sources.infos, overlay.texture, at::surface_column));
        const std::uint32_t surface_word = ZELK_TRY(surface_kind_word(sources.live, surface));
        if (surface_word != 4 && surface_word != 5 && overlay.kind != 0 && overlay.texture != 0) {
            const bool flipped = flip != 0;
            // The three corner shares of the half the point is on. Both halves use the top byte of
            // word 8 and the low byte of word 9, with their roles exchanged, while c0 is the
            // corner that belongs to one half.
            const std::int32_t c0 = flipped ? (word_9 >> 8) & 0xFF : (word_8 >> 16) & 0xFF;
            const std::int32_t c1 = flipped ? word_9 & 0xFF : (word_8 >> 24) & 0xFF;
            const std::int32_t c2 = flipped ? (word_8 >> 24) & 0xFF : word_9 & 0xFF;
            // Corner shares 0, 200 and 100 with u = 0.5 and v = 0.25 give 100 + 25 = 125, which is
            // then divided by the byte scale.
            t = Value((Value(c1 - c0) * Value(u) + Value(c2 - c0) * Value(v) + Value(c0)) / byte_scale).f32();
        }
        // This face bit overrides both layers alike, so the share no longer changes the ground
        // blends. It comes after the share, which is still judged by the texture's own kind, and
        // before the car's words, which show the override.
        if (word_0 & (1u << 28)) {
            for (Layer* layer : {&base, &overlay}) layer->kind = 5, layer->value_1 = 60, layer->value_2 = 0;
        }
        car.set_u32(of(at::base_kind, p), base.kind);
        car.set_u32(of(at::overlay_kind, p), overlay.kind);
        car.set_u32(of(at::base_value_1, p), base.value_1);
        car.set_u32(of(at::overlay_value_1, p), overlay.value_1);
        car.set_u32(of(at::base_value_2, p), base.value_2);
        car.set_u32(of(at::overlay_value_2, p), overlay.value_2);
        car.set_f32(of(at::overlay_share, p), static_cast<float>(t.f64()));

        // Kinds come from texture bytes and can exceed the 16 ground records, so they are checked
        // before they become offsets.
        if (base.kind >= kind_count || overlay.kind >= kind_count) return Error::bad_input(std::string(surface_past));
        for (Layer* layer : {&base, &overlay}) {
            const std::uint32_t row = record.u32(ground_record(layer->kind, grip_row_word));
            if (row >= grip_table.size()) return Error::bad_input(std::string(ground_row_off));
            // Light mixes the same condition column from the two halves of the row. Row 13 with
            // condition 0 gives 120 and 80, so a light share of 0.5 makes 100 before the percent
            // factor.
            const Value low = grip_table[row + condition + 1], high = grip_table[row + condition + 7];
            layer->grip = Value(lerp(low, high, light) * percent).f32();
        }
        // These two are single fields, not lists, so each pass overwrites them and point 4's grips
        // remain.
        record.set_f32(at::base_grip, static_cast<float>(base.grip.f64()));
        record.set_f32(at::overlay_grip, static_cast<float>(overlay.grip.f64()));

        const auto word = [&](const Layer& layer, std::size_t k) -> Value {
            return record.f32(ground_record(layer.kind, k));
        };
        const auto blend = [&](std::size_t k) { return lerp(word(base, k), word(overlay, k), t); };
        values_a[p] = blend(10).f32();
        record.set_f32(of(at::value_a, p), static_cast<float>(values_a[p].f64()));
        car.set_f32(of(at::value_b, p), blend(11).f32());
        // The factor offsets are not in list order: grip_1 takes 2152, grip_2 takes 2144 and
        // grip_3 takes 2148.
        const std::array<std::pair<std::size_t, std::size_t>, 3> grips = {
            {{at::grip_1, at::grip_factor_1}, {at::grip_2, at::grip_factor_2}, {at::grip_3, at::grip_factor_3}}};
        for (std::size_t g = 0; g < grips.size(); ++g) {
            // Each layer's word is multiplied by its own grip before the mixing. Words 1 and 0.5
            // with grips 1 and 0.4 at a share of 0.5 give 0.6; mixing words and grips apart would
            // give 0.525.
            const Value mixed = lerp(word(base, 5 + g) * base.grip, word(overlay, 5 + g) * overlay.grip, t);
            record.set_f32(of(grips[g].first, p), (mixed * Value(record.f32(grips[g].second))).f32());
        }
        shares[p] = t;
        // Overwritten on each pass, so after the loop it holds point 4's layers, which blend_4
        // pairs with shares[4].
        last = {base, overlay};
        hard[p] = hard_kind(base.kind) || hard_kind(overlay.kind) ? 1 : 0;
    }

    // Point 4's blends.
    const auto blend_4 = [&](std::size_t k) {
        return lerp(record.f32(ground_record(last[0].kind, k)), record.f32(ground_record(last[1].kind, k)), shares[4]).f32();
    };
    record.set_f32(at::blend_w8, blend_4(8));
    record.set_f32(at::blend_w9, blend_4(9));
    record.set_f32(at::blend_w1, blend_4(1));
    record.set_f32(at::blend_w0, blend_4(0));
    Value sum = record.f32(of(at::grip_1, 0));
    for (std::size_t p = 1; p < wheel_count; ++p) sum = sum + Value(record.f32(of(at::grip_1, p)));
    record.set_f32(at::grip_sum, (sum * Value(work.constant(4252))).f32());

    std::uint32_t hard_wheels = 0;
    for (std::size_t p = 0; p < point_count; ++p) {
        record.set_u32(of(at::hard_ground, p), hard[p]);
        // Flags of 1, 0, 1, 0, 1 count as 2, since the last belongs to point 4.
        if (p < wheel_count) hard_wheels += hard[p];
    }
    car.set_u32(at::hard_count, hard_wheels);

    Value least = values_a[0];
    for (std::size_t p = 1; p < point_count; ++p)
        if (values_a[p] < least) least = values_a[p];
    car.set_f32(at::least_value, (least * Value(record.f32(at::least_value_factor))).f32());

    // Light picks a value within each pair, then wear mixes the two results; a wear word of 0
    // gives dry alone.
    const Value dry = lerp(work.constant(3944), work.constant(3948), light);
    const Value wet = lerp(work.constant(3936), work.constant(3940), light);
    const Value wear = Value(static_cast<double>(car.u32(at::wear_word))) / byte_scale;
    record.set_f32(at::wear_blend, lerp(dry, wet, wear).f32());

    // The copies and the course cell read the blends back from the record, so these lines must
    // stay after the blend_4 writes.
    record.set_f32(at::blend_w8_copy, record.f32(at::blend_w8));
    record.set_f32(at::blend_w9_copy, record.f32(at::blend_w9));
    ImageRef<race::course_cell::size> course = sources.course;
    course.set_f32(race::course_cell::ground_blend_1, record.f32(at::blend_w1));
    course.set_f32(race::course_cell::ground_blend_0, record.f32(at::blend_w0));
    return ok();
}

}  // namespace zelk::physics
