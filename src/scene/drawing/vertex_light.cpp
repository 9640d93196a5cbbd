/*
 * Computes light colours, reflection coordinates and angles from vectors held in the point
 * records. The two services that return a Result check the scene first and then read rotated
 * points through one shared lookup. Intermediate values are left in the caller's work records, so
 * a record describes the last vertex handled. Results depend on the thread's x87 mode and on where
 * values are rounded to float, so the order of the arithmetic matters.
 */
#include "scene/drawing/vertex_light.hpp"

#include <cmath>

#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::scene {
namespace {

using x87::Value;

Error vertex_light_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

constexpr std::string_view vertex_light_no_records_for_points = "no records for the points";

Status check_scene(const VertexScene& scene) {
    if (!scene.points_flag) return vertex_light_refused(vertex_light_no_records_for_points);
    if (!memory::point_table_ready(scene.points)) return vertex_light_refused(no_point_records);
    return ok();
}

// The unit's cosine: a result of exactly +-1 moved one unit toward zero as the mode asks.
double search_cosine(float o) {
    double k = std::cos(static_cast<double>(o));
    const int mode = x87::active_mode();
    // Zero is exempt because its cosine is exactly 1. For a tiny nonzero angle the true cosine
    // lies just below 1, though the double result can round up to it.
    if (o != 0.0f && mode != 0 && (k == 1.0 || k == -1.0)) {
        if (k == 1.0 && (mode == 1 || mode == 3)) k = x87::next_down(k);
        if (k == -1.0 && (mode == 2 || mode == 3)) k = x87::next_up(k);
    }
    return k;
}

}  // namespace

std::span<const float, 512> square_root_tables() {
    // Built on the first call and shared afterwards. Entry 128 is the root of 1.5, about 1.2247,
    // and entry 256 + 129 is the root of 4, which is 2.
    static const std::array<float, 512> tables = [] {
        std::array<float, 512> t{};
        for (std::size_t i = 0; i < 256; ++i) t[i] = static_cast<float>(std::sqrt(1.0 + static_cast<double>(i) / 256.0));
        for (std::size_t e = 1; e < 255; ++e) t[256 + e] = static_cast<float>(std::exp2((static_cast<double>(e) - 127.0) / 2.0));
        return t;
    }();
    return tables;
}

std::array<float, 3> object_point_vector(const PointTable& points, std::uint32_t k) {
    // The mask keeps the record in 4096..8191, so point 4097 reads the same record as point 1.
    const std::size_t at = record_at(4096 + (k & 0xFFF));
    return {points.f32(at + layout::rotated_x), points.f32(at + layout::rotated_y), points.f32(at + layout::depth)};
}

std::int32_t vertex_light_level(VertexLightWork& light, std::int32_t strength) {
    // Leaves before the work is touched, so the direction and strength in use stay those of an
    // earlier call.
    if (strength == 0) return 0;
    light.direction = light.stored;
    light.strength = x87::int_to_f32(strength);
    const auto& l = light.direction;
    const auto& v = light.vertex;
    // Summed z, y, then x; another order could round differently and shift the integer level.
    const Value dot = (Value(l[2]) * Value(v[2]) + Value(l[1]) * Value(v[1])) + Value(l[0]) * Value(v[0]);
    return (dot * Value(light.strength)).i32();
}

Result<std::uint32_t> vertex_light_colour(const VertexScene& scene, std::uint32_t k, VertexLightWork& light,
                                          std::int32_t strength, std::span<const std::uint32_t, 256> table) {
    ZELK_TRY(check_scene(scene));
    // Cleared once the scene has passed, so a level refused below leaves colour 0 in the work.
    light.colour = 0;
    light.vertex = object_point_vector(scene.points, k);
    const std::int32_t intensity = vertex_light_level(light, strength);
    std::int32_t level = static_cast<std::int32_t>(static_cast<std::uint32_t>(light.base) + static_cast<std::uint32_t>(intensity));
    // Base 100 with intensity 200 gives 300, held to 255 under the default maximum. The limits
    // come from the caller and may themselves reach past the table, hence the range test after
    // them.
    if (level < light.minimum) level = light.minimum;
    if (level > light.maximum) level = light.maximum;
    if (level < 0 || level > 255) return vertex_light_refused(outside_light_table);
    light.colour = table[static_cast<std::size_t>(level)];
    return light.colour;
}

std::int32_t reflection_coord(float c, float a, float b, float k) {
    // A component of -1 gives 0 and +1 gives 2kab. With k = 0.5, a = 256 and b = 1, a component of
    // 0.5 gives 192.
    return ((Value(c) * Value(k) + Value(k)) * Value(a) * Value(b)).i32();
}

Result<std::array<std::int32_t, 2>> reflection_coords(const VertexScene& scene, std::span<const float, 512> roots,
                                                      std::int32_t normal_point, std::int32_t vertex_point,
                                                      ReflectionWork& work, const ReflectionSettings& settings) {
    ZELK_TRY(check_scene(scene));
    const std::array<float, 3> n = object_point_vector(scene.points, static_cast<std::uint32_t>(normal_point));
    // The vertex number arrives negated, so -5 reads point 5. Unsigned subtraction keeps this
    // defined for every input.
    const std::array<float, 3> p = object_point_vector(scene.points, 0u - static_cast<std::uint32_t>(vertex_point));
    work.normal = n;
    // The negated position points from the vertex back to the origin, and is then brought to unit
    // length.
    float v[3]{-p[0], -p[1], -p[2]};
    ZELK_TRY(x87::normalise3(roots, v));
    work.view = {v[0], v[1], v[2]};
    // The reflection is r = 2(n . v)n - v. The normal is used at its stored length, so a normal
    // that is not of unit length bends the result.
    const Value d = (Value(n[0]) * Value(v[0]) + Value(n[1]) * Value(v[1])) + Value(n[2]) * Value(v[2]);
    double r[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const float t = (d * Value(n[i])).f32();
        r[i] = static_cast<double>((Value(2.0) * Value(t) - Value(v[i])).f32());
    }
    double turned[3];
    x87::transform_vector(turned, work.matrix, true, r[0], r[1], r[2]);
    float q[3]{Value(turned[0]).f32(), Value(turned[1]).f32(), Value(turned[2]).f32()};
    // The lift is added after the turn, so the vector must be normalised again. y is not turned
    // into a coordinate itself, but it changes x and z through that normalising.
    q[1] = (Value(q[1]) + Value(settings.lift)).f32();
    ZELK_TRY(x87::normalise3(roots, q));
    return std::array<std::int32_t, 2>{reflection_coord(q[0], settings.a, settings.b, settings.k),
                                       reflection_coord(q[2], settings.a, settings.b, settings.k)};
}

double vector3(x87::X87Extended& out, float a[3], float b[3], AngleSearch& search) {
    effects::normalise_vector(b);
    effects::normalise_vector(a);
    const double pa[3]{a[0], a[1], a[2]}, pb[3]{b[0], b[1], b[2]};
    const float c = Value(x87::f80_to_f64(x87::f64_to_f80(effects::dot3(pa, pb)))).f32();
    float o = Value(search.start).f32(), m = Value(search.step).f32();
    // Each pass moves by the current step, then scales it; there is no early stop on a match. For
    // a cosine of 0.5, start 1.5 and step 0.75 with factor 0.5 give 0.75, 1.125, 0.9375, closing
    // in on 1.0472.
    for (int i = 0; i < 16; ++i) {
        const double k = search_cosine(o);
        // 0x100 means the cosine is below the target, so the angle is too large and shrinks. An
        // equal or unordered compare moves it up like a greater one.
        search.status = std::isnan(k) || std::isnan(c) ? 0x500 : k < static_cast<double>(c) ? 0x100 : 0;
        o = search.status == 0x100 ? (Value(o) - Value(m)).f32() : (Value(o) + Value(m)).f32();
        m = (Value(m) * Value(search.factor)).f32();
    }
    out = x87::f64_to_f80(o);
    return o;
}

}  // namespace zelk::scene
