/*
 * Building and writing a shadow are separate steps joined by ShadowHull. build_shadow_hull throws
 * the turned corners along the light, sorts them by angle starting at the farthest one and keeps
 * the convex outline; write_hull_points turns that outline into scene points and vertex entries.
 * During the build a point's key first holds the bits of a float angle and later a fixed-point
 * integer, so the loops cannot be reordered. An empty outline is a normal result, which a caller
 * must test before writing, since writing refuses it.
 */
#include "scene/shadows/car_shadow.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::car_shadow {

namespace {

using x87::Value;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// a x pi / 128 with pi's low part folded in, rounded once.
double times_pi_over_128(double a) {
    const double head = a * (x87::pi / 128.0);
    // The fused multiply-add recovers what rounding lost in head, and the tail term adds the part
    // of pi that a double cannot hold.
    const double low = std::fma(a, x87::pi / 128.0, -head) + a * (x87::pi_tail() / 128.0);
    return (Value(head) + Value(low)).f64();
}

std::int32_t to_int(double v) {
    return x87::f64_to_i32(x87::round_integer(v));
}

}  // namespace

float plane_length(float x, float z) {
    const Value sum = Value(x) * Value(x) + Value(z) * Value(z);
    return x87::store_f32(x87::sqrt(sum.f64()));
}

Status build_shadow_hull(const ShadowCar& car, const ShadowLight& light,
                         const std::function<Result<std::int32_t>(std::int32_t x, std::int32_t z)>& ground,
                         ShadowHull& hull) {
    // Clearing first means that every early return leaves an empty outline, not the one of an
    // earlier build.
    hull.points.clear();
    if (car.corner_count < 3) return ok();
    if (car.corner_count > 64) return refused(corners_bad);
    // The ground is asked for once, at the car's own place, and all outline points share that
    // height.
    hull.ground = ZELK_TRY(ground(car.x, car.z));
    hull.farthest = -1.0f;
    hull.farthest_index = 0;

    // The floor of 16 is pi / 8, where the cotangent is about 2.41; it bounds the shadow's length
    // and keeps a sine of 0 out of the division below.
    const double E = times_pi_over_128(std::max(light.elevation, 16));
    const double A = times_pi_over_128(static_cast<double>(-64 - light.heading));
    const auto [sin_e, cos_e] = x87::sin_cos(E);
    const auto [sin_a, cos_a] = x87::sin_cos(A);
    const Value cot = Value(cos_e) / Value(sin_e);
    hull.light_x = (cot * Value(cos_a)).f32();
    hull.light_z = (cot * Value(sin_a)).f32();

    std::vector<race::shadow::ShadowPoint> points(car.corner_count + 3);
    for (std::uint32_t i = 0; i < car.corner_count; ++i) {
        double turned[3];
        x87::transform_vector(turned, car.matrix, false, car.corner_x[i], car.corner_y[i], car.corner_z[i]);
        const float x = x87::store_f32(turned[0]), y = x87::store_f32(turned[1]), z = x87::store_f32(turned[2]);
        const float lifted = (Value(y) + Value(light.height_offset)).f32();
        const float tx = (Value(lifted) * Value(hull.light_x) + Value(x)).f32();
        const float tz = (Value(lifted) * Value(hull.light_z) + Value(z)).f32();
        const float angle = x87::store_f32(fdlibm::atan2(tx, tz));
        const float distance = plane_length(tx, tz);
        // Starting from -1 lets the first corner in, and with equal distances the later corner
        // wins.
        if (distance >= hull.farthest) {
            hull.farthest = distance;
            hull.farthest_index = i;
        }
        race::shadow::ShadowPoint& p = points[i];
        // The addition is done unsigned so that a sum past the int32 range wraps instead of being
        // undefined.
        p.x = static_cast<std::int32_t>(static_cast<std::uint32_t>(car.x) +
                                        static_cast<std::uint32_t>(to_int((Value(tx) * Value(light.scale)).f64())));
        p.z = static_cast<std::int32_t>(static_cast<std::uint32_t>(car.z) +
                                        static_cast<std::uint32_t>(to_int((Value(tz) * Value(light.scale)).f64())));
        p.y = hull.ground;
        // The key carries the angle's raw float bits until the second loop has subtracted the
        // pivot.
        p.key = std::bit_cast<std::int32_t>(angle);
        p.distance = distance;
    }
    // The shadow list holds 256 point records.
    if (hull.farthest_index > 255) return refused(shadow_point_bad);
    // The farthest corner becomes point 0 and its angle the pivot. farthest_index still names the
    // corner's place in the car's list.
    std::swap(points[0], points[hull.farthest_index]);
    hull.pivot = std::bit_cast<float>(points[0].key);
    for (std::uint32_t i = 0; i < car.corner_count; ++i) {
        float t = (Value(std::bit_cast<float>(points[i].key)) - Value(hull.pivot)).f32();
        // Angles below the floor go up by a full turn. With floor 0, pivot 3.0 and angle -3.0, t
        // is -6.0 and becomes about 0.283.
        if (t < light.angle_floor) t = (Value(t) + Value(x87::two_pi) + Value(x87::two_pi_tail())).f32();
        points[i].key = to_int((Value(t) * Value(light.scale)).f64());
    }
    // Keys compare as unsigned, so a negative one sorts last, and equal keys keep their corner
    // order.
    std::stable_sort(points.begin(), points.begin() + car.corner_count, [](const auto& a, const auto& b) {
        return static_cast<std::uint32_t>(a.key) < static_cast<std::uint32_t>(b.key);
    });
    const race::shadow::ConvexOutline outline = race::shadow::make_outline_convex(points, car.corner_count);
    if (outline.outcome == race::shadow::OutlineOutcome::refused) return Error::bad_input(outline.error);
    const std::uint32_t kept = outline.count;
    if (kept < 3) return ok();
    points.resize(kept);
    hull.points = std::move(points);
    return ok();
}

Status write_hull_points(const ShadowHull& hull, std::uint32_t base, std::uint32_t darkness,
                         const std::function<Status(std::uint32_t point, const std::array<std::int32_t, 3>& place)>& write_point,
                         scene::PointTable& entries) {
    const auto n = static_cast<std::uint32_t>(hull.points.size());
    if (n < 1 || n > 64) return refused(hull_bad);
    namespace at = scene::layout;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto& p = hull.points[i];
        const std::uint32_t point = base + hull_point_offset + i;
        ZELK_TRY(write_point(point, {p.x, p.y, p.z}));
        const std::size_t e = scene::entry_at(i);
        entries.set_u32(e + at::point_number, point);
        entries.set_u32(e + at::lit_colour, 0x00FFFFFF);
        entries.set_u8(e + at::texture_flag, static_cast<std::uint8_t>(darkness >> 1));
        // This is i / n of a full turn. For n = 4 and i = 1 the inner value is 32, which gives pi
        // / 4, doubled to pi / 2.
        const double theta = 2.0 * times_pi_over_128((Value(128.0 * i) / Value(n)).f64());
        const auto [s, c] = x87::sin_cos(theta);
        const auto corner = [](double v) {
            // Maps -1 to 1 onto 0 to 1 in steps of 1 / 16777216: a cosine of 0 gives 0.5 and a
            // sine of 1 gives 1.0.
            return x87::store_f32(static_cast<double>(to_int((Value(v) * Value(8388608.0) + Value(8388608.0)).f64())) / 16777216.0);
        };
        entries.set_f32(e + at::uv1, corner(c));
        entries.set_f32(e + at::uv1 + 4, corner(s));
    }
    return ok();
}

}  // namespace zelk::car_shadow
