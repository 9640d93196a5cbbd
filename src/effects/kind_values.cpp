/*
 * Expands two tables of constants, in which neighbouring kinds share a row, into one row per kind,
 * and scales a single row into a marks record on request. Each set is built on the first call for
 * it and the same constant object is handed out afterwards. kind_values picks the row, multiplies
 * its values by entries of the set's constant block, addressed by fixed index, and calls
 * blend_value for the midpoint of the row's two points.
 */
#include "effects/kind_values.hpp"

#include <bit>

#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

using x87::Value;

// A run of kinds first..last that share one row.
struct KindRun {
    // Both ends are included. The runs of a set must together cover 0 to 33: a kind left out would
    // keep a zeroed row, and kind_values divides by near and steps.
    std::uint32_t first, last;
    KindRow row;
};

constexpr KindPoint none_point{0, -1, -1};
// With the default steps of 2000 the step is one table unit, 2000 x 65.536 / 2000 = 65.536; steps
// of 12 make it 131072 / 12, about 10922.67. A near of 8000 equals the fixed far, which turns the
// far angle rate to 0 and leaves angle2 without effect.
constexpr KindRow plain_row(float near, float angle2, float steps = 2000, float extra = 0) {
    return KindRow{none_point, none_point, 2000, steps, near, 8000, 90, 190, angle2, 2000, extra, -1};
}
constexpr KindRow row(KindPoint a, KindPoint b, float reach, float steps, float near, float far, float angle0,
                      float angle1, float angle2, float spread, float extra, std::int32_t slot) {
    return KindRow{a, b, reach, steps, near, far, angle0, angle1, angle2, spread, extra, slot};
}

constexpr KindRun set_a_runs[] = {
    {0, 3, plain_row(4000, 270)},
    {4, 5, plain_row(8000, 270)},
    {6, 6, row({-499, 794, -400}, {-528, 864, -474}, 40, 12, 8000, 8000, 203, 444, 444, 5, 2, 40)},
    {7, 7, row({-563, 782, -320}, {-607, 858, -416}, 48, 16, 3000, 9000, 137, 163, 414, 6, 4, 40)},
    {8, 8, plain_row(8000, 270)},
    {9, 9, plain_row(8000, 210)},
    {10, 10, row({-573, 799, 347}, {-593, 893, 249}, 50, 16, 9000, 9000, 230, 390, 390, 6, 0, 40)},
    {11, 11, row({-578, 735, -220}, {-589, 829, -317}, 48, 15, 10000, 10000, 245, 536, 536, 6, 3, 40)},
    {12, 12, row({-630, 821, 388}, {-633, 901, 302}, 50, 16, 3000, 10500, 238, 256, 483, 6, 6, 40)},
    {13, 14, plain_row(8000, 210)},
    {15, 15, row({-554, 802, -326}, {-559, 874, -400}, 50, 18, 4000, 10000, 238, 256, 483, 6, 7, 40)},
    {16, 17, plain_row(8000, 210)},
    {18, 18, row({-661, 861, -339}, {-678, 937, -420}, 45, 16, 4000, 10000, 238, 256, 483, 5, 6, 40)},
    {19, 19, row({-570, 856, -307}, {-605, 921, -397}, 45, 16, 3000, 10500, 238, 256, 483, 5, 12, 40)},
    {20, 20, plain_row(8000, 210)},
    {21, 21, row({-620, 722, -412}, {-620, 797, -488}, 40, 12, 9000, 9000, 131, 400, 400, 5, 0, 41)},
    {22, 32, row({-573, 734, 311}, {-593, 828, 213}, 45, 14, 5250, 10500, 228, 355, 483, 6, 0, 40)},
    {33, 33, row({-587, 851, -393}, {-607, 951, -493}, 45, 14, 5250, 10500, 228, 355, 483, 6, 0, 42)},
};

constexpr KindRun set_b_runs[] = {
    {0, 5, plain_row(8000, 270)},
    {6, 6, plain_row(8000, 270, 12, 2)},
    {7, 7, plain_row(8000, 270, 16, 4)},
    {8, 9, plain_row(8000, 270)},
    {10, 10, row({-574, 798, 425}, {-596, 899, 314}, 58, 18, 113, 113, 232, 467, 467, 8, 0, 40)},
    {11, 11, row({-578, 735, -338}, {-589, 829, -435}, 50, 17, 130, 130, 238, 480, 480, 6, 3, 40)},
    {12, 12, plain_row(8000, 270, 12, 6)},
    {13, 14, plain_row(8000, 270)},
    {15, 15, plain_row(8000, 270, 12, 7)},
    {16, 17, plain_row(8000, 270)},
    {18, 18, plain_row(8000, 270, 12, 6)},
    {19, 19, plain_row(8000, 270, 12, 12)},
    {20, 20, plain_row(8000, 270)},
    {21, 21, row({-620, 704, -283}, {-620, 820, -398}, 58, 21, 10, 140, 240, 243, 456, 8, 0, 42)},
    {22, 22, row({-574, 738, 425}, {-596, 839, 314}, 58, 18, 113, 113, 232, 467, 467, 8, 6, 40)},
    {23, 32, row({-574, 738, 425}, {-596, 839, 314}, 58, 18, 113, 113, 232, 467, 467, 8, 6, -1)},
    {33, 33, row({-587, 851, -232}, {-607, 951, -332}, 45, 14, 113, 113, 232, 467, 467, 8, 6, 42)},
};

float f32_of(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// K0..K3 differ between the sets (3655.36 in A, 2655.36 in B); the rest are shared.
std::array<float, 21> constant_block(std::uint32_t first_bits) {
    const float degree = f32_of(0x3C8EFA35);   // pi / 180
    const float unit = f32_of(0x4283126F);     // 65.536
    const float first = f32_of(first_bits);
    // The order is fixed by the readers' indices: 4 to 9 are a blend factor and a scale for x, y
    // and z in turn, 10 scales reach, 11 to 14 the angles, 15 spread, 16 extra, and 17 is the y
    // bias. The x scale is negative.
    return {first, first, first, first, 0.5f, -unit, 0.5f, unit, 0.5f, unit, unit, degree, degree, degree,
            degree, unit, unit, f32_of(0x4732A733), 0.0f, 1.0f, 0.0f};
}

template <std::size_t N>
KindTableSet make_set(const KindRun (&runs)[N], std::uint32_t first_bits) {
    KindTableSet set{};
    for (const KindRun& run : runs)
        for (std::uint32_t k = run.first; k <= run.last; ++k) set.rows[k] = run.row;
    set.plane_words = {0x3F800000, 0, 0};
    set.k = constant_block(first_bits);
    return set;
}

float coordinate(const KindPoint& p, std::size_t i) {
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}

}  // namespace

const KindTableSet& kind_set_a() {
    static const KindTableSet set = make_set(set_a_runs, 0x456475C3);
    return set;
}

const KindTableSet& kind_set_b() {
    static const KindTableSet set = make_set(set_b_runs, 0x4525F5C3);
    return set;
}

float kind_values_parts::blend_value(const KindTableSet& set, std::uint32_t kind, std::size_t i, bool with_bias,
                                     float bias) {
    // The kind is not checked here; kind_values refuses 34 and above before it calls.
    const KindRow& r = set.rows[kind];
    const Value a = coordinate(r.a, i), b = coordinate(r.b, i);
    const Value g = set.k[4 + 2 * i], h = set.k[5 + 2 * i];
    // A factor of 0.5 gives the point halfway between b and a. For x of kind 10 in set A: (-573 +
    // 593) x 0.5 - 593 = -583, times -65.536 is 38207.488.
    Value v = ((a - b) * g + b) * h;
    if (with_bias) v = v - Value(bias);
    return v.f32();
}

Status kind_values(const KindTableSet& set, std::uint32_t kind, InlineSection<marks::KindRecord>& record,
                   float& extra, std::int32_t* count) {
    if (kind >= marks::kind_count) return Error::bad_input(std::string(kind_past_tables));
    const KindRow& r = set.rows[kind];
    const auto& k = set.k;
    auto out = record.write();
    out->slot = r.slot;
    const Value reach = Value(r.reach) * Value(k[10]);
    out->reach = reach.f32();
    // Divides the reach still held as a Value, not the f32 stored above.
    out->step = (reach / Value(r.steps)).f32();
    out->near = r.near;
    out->far = r.far;
    out->angle_start = (Value(r.angle0) * Value(k[11])).f32();
    // Radians per unscaled table unit: kind 7 of set A turns 26 degrees (137 to 163) over its near
    // of 3000, then 251 degrees over the 6000 from near to far. Every row has a near of at least
    // 10, so the division holds.
    out->angle_rate_near = (((Value(r.angle1) - Value(r.angle0)) / Value(r.near)) * Value(k[12])).f32();
    out->angle_near = (Value(r.angle1) * Value(k[13])).f32();
    // Unordered values count as different: only an exact equality gives 0.
    out->angle_rate_far =
        r.far == r.near ? 0.0f
                        : (((Value(r.angle2) - Value(r.angle1)) / (Value(r.far) - Value(r.near))) * Value(k[14])).f32();
    out->spread = (Value(r.spread) * Value(k[15])).f32();
    extra = (Value(r.extra) * Value(k[16])).f32();
    // A null count skips this. Steps of 12 store 0x41400000, the bits of 12.0f, not the integer
    // 12.
    if (count) *count = std::bit_cast<std::int32_t>(r.steps);  // the f32 word as it is
    out->mid_z = kind_values_parts::blend_value(set, kind, 2, false, 0);
    out->mid_y = kind_values_parts::blend_value(set, kind, 1, true, k[17]);
    out->mid_x = kind_values_parts::blend_value(set, kind, 0, false, 0);
    out->plane_words = set.plane_words;
    out->rise = (Value(r.a.y) - Value(r.b.y)).f32();
    // The sign is turned to agree with the negative x scale in mid_x: kind 10 of set A gives
    // -(-573 + 593) = -20. Like rise, it stays in table units.
    out->run = -(Value(r.a.x) - Value(r.b.x)).f32();
    return ok();
}

}  // namespace zelk::effects
