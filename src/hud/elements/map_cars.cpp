/*
 * Places cars on a round map and along the stage bar, and draws the icon of the view's car. The
 * drawing functions read distances or map points from the view's HUD state and turn them into a
 * screen place. Colour goes through the pen, which is shared state in the HUD record, so it has to
 * be set before the quad is added. draw_map_cars puts the pen's colour back, while the two
 * stage-bar functions leave the last one they set.
 */
#include "hud/elements/map_cars.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "hud/elements/hud_words.hpp"
#include "hud/elements/stage_bar.hpp"
#include "hud/shapes/hud_quad.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;
namespace sb = race::stage_bar;
using x87::Value;

constexpr std::uint32_t stage_marker = 92, map_marker = 93, icon_block = 0;

// The map's turn in radians: the rotation as a whole step of 4,096 a turn, 0 when it is not a
// number or outside the i32 range.
double map_turn(const race::HudRecord& record) {
    const float w = record.f32(hr::map_rotation);
    const Value e = (Value(-static_cast<double>(w)) * Value(record.f32(hr::map_car_factors + 4))) *
                    Value(record.f32(hr::map_car_factors));
    const double v = e.f64();
    // The test comes before the conversion, so f64_to_i32 is not given a NaN or a value far
    // outside its range.
    if (std::isnan(v) || v <= -2147483649.0 || v >= 2147483648.0) return 0;
    const std::int32_t steps = x87::f64_to_i32(v);
    // The mask wraps a negative step count into one turn: -1024 becomes 3072, three quarters of a
    // turn.
    return static_cast<double>(static_cast<std::uint32_t>(steps) & 0xFFF) * 2 * std::numbers::pi / 4096;
}

// Round half away from zero, negative results as 0.
std::int32_t corner(float value) {
    // 2.5 gives 3 and -0.6 gives 0. The value is whole by the next line, so round_even there only
    // converts it, holds it to the i32 range and turns a NaN into 0.
    const float r = std::round(value);
    return r < 0 ? 0 : round_even(r);
}

// Draws in whatever colour the pen holds, so the caller sets it first.
Status bar_marker(HudDraw& draw, float distance) {
    const hr::SpriteRect marker = sprite_rect(draw.record, stage_marker);
    const std::int32_t x = bar_place(draw.record, distance, draw.bar.f32(sb::total));
    return draw_sprite_sized(draw, marker, x, 0, marker.w, marker.h);
}

}  // namespace

Status draw_map_cars(HudDraw& draw, std::uint32_t row, bool scaled) {
    // Bit n stands for car n; with no bit set the pen is left untouched.
    const std::uint32_t bits = draw.state.u32(words::map_bits(row));
    if (bits == 0) return ok();
    const double rho = map_turn(draw.record);
    const double k = scaled ? 192.0 / draw.record.f32(hr::texel_divisors) : 1.0;
    const hr::SpriteRect marker = sprite_rect(draw.record, map_marker);
    const std::int32_t mw = round_even(k * marker.w), mh = round_even(k * marker.h);
    // Half the marker's longer side comes off the radius, because the test below looks only at the
    // marker's centre. A radius of 60 with an 8 by 6 marker lets centres out to 56.
    const double l = static_cast<double>(draw.record.f32(hr::map_radius)) - std::max(mw, mh) / 2.0;
    const double scale = draw.record.f32(hr::map_car_scale);
    const float cx = draw.record.f32(hr::map_centre), cy = draw.record.f32(hr::map_centre + 4);
    const std::int32_t colour_before = draw.record.i32(hr::pen_colour);
    const bool shifted = draw.state.u32(words::marker_car_count) != 0;
    for (std::uint32_t n = 0; n < 8; ++n) {
        if ((bits >> n & 1) == 0) continue;
        const double x = draw.state.f32(words::map_points(row) + 8 * n);
        const double y = draw.state.f32(words::map_points(row) + 8 * n + 4);
        const double r = std::sqrt(x * x + y * y) / scale;
        // The angle is taken from straight up, so with no turn the point (0, -10) gives phi 0 and
        // lands above the centre. A point at the origin has r 0, which makes its angle irrelevant.
        const double phi = std::atan2(x, -y) - rho;
        const float f = static_cast<float>(r * std::sin(phi)), g = static_cast<float>(-r * std::cos(phi));
        // A car beyond the limit is left out, not moved to the rim.
        if (static_cast<double>(f) * f + static_cast<double>(g) * g > l * l) continue;
        // When shifted, cars 0 to 6 take colours 1 to 7 and car 7 takes 1 again, the same result
        // as n % 7 + 1 in draw_marker, so a car keeps one colour on map and bar.
        const std::uint32_t colour = shifted ? (n == 7 ? 1 : n + 1) : n;
        set_pen_colour(draw.record, draw.record.i32(hr::car_colours + 4 * colour));
        const std::int32_t x0 = corner(f + cx - static_cast<float>(mw) / 2);
        const std::int32_t y0 = corner(g + cy - static_cast<float>(mh) / 2);
        const Status drawn = scaled ? draw_sprite_sized(draw, marker, x0, y0, mw, mh)
                                    : draw_sprite_sized(draw, marker, x0, y0, marker.w, marker.h);
        if (!drawn.ok()) {
            // The failing path restores the colour too, so the caller finds it unchanged either
            // way.
            set_pen_colour(draw.record, colour_before);
            return drawn;
        }
    }
    set_pen_colour(draw.record, colour_before);
    return ok();
}

Status draw_marker(HudDraw& draw) {
    const std::uint32_t views = draw.state.u32(words::marker_views);
    if (views != 0) {
        // Without a view of its own the context counts as view 0, whose marker is then skipped.
        const std::uint32_t own = draw.context.has_view ? draw.context.view : 0;
        for (std::uint32_t n = 0; n < std::min(views, 4u); ++n) {
            if (n == own) continue;
            set_pen_colour(draw.record, draw.record.i32(hr::car_colours + 4 * n));
            ZELK_TRY(bar_marker(draw, draw.state.f32(words::car_distances + 4 * n)));
        }
        return ok();
    }
    const std::uint32_t count = draw.state.u32(words::marker_car_count);
    const std::uint32_t unmarked = draw.state.u32(words::unmarked_car);
    for (std::uint32_t n = 0; n < std::min(count, 8u); ++n) {
        // A value of 8 or more matches no car here, so all the counted cars get a marker.
        if (n == unmarked) continue;
        set_pen_colour(draw.record, draw.record.i32(hr::car_colours + 4 * (n % 7 + 1)));
        ZELK_TRY(bar_marker(draw, draw.state.f32(words::car_distances + 4 * n)));
    }
    return ok();
}

Status draw_own_marker(HudDraw& draw) {
    const std::uint32_t colour = draw.context.has_car ? std::min(draw.context.car, 7u) : 0;
    set_pen_colour(draw.record, draw.record.i32(hr::car_colours + 4 * colour));
    // The marker's quad set up as a HUD element's: placed along the bar by the car's share of the
    // stage, its texels the marker sprite's; the pen keeps the kind the overlay pass gave it.
    const hr::SpriteRect marker = sprite_rect(draw.record, stage_marker);
    HudQuadWork work;
    work.base = draw.record.f32(hr::bar_start);
    work.scale = draw.record.f32(hr::bar_length);
    work.x = static_cast<std::uint32_t>(marker.u);
    work.y = static_cast<std::uint32_t>(marker.v);
    work.width = static_cast<std::uint32_t>(marker.w);
    work.height = static_cast<std::uint32_t>(marker.h);
    // The quad's texels carry 16 fraction bits and set_pen_texels adds them again, so they are
    // dropped here: 0x280000 becomes 40.
    const auto texel = [](std::int32_t fixed) { return fixed >> 16; };
    return set_up_hud_quad(work, {}, draw.bar.f32(sb::total), draw.state.f32(words::own_distance),
                           [&](const HudQuadWork& quad) {
                               // quad.corners feeds the pen's texels and quad.texture its screen
                               // corners; corners 0 and 2 are enough because set_pen_texels
                               // rebuilds all four from two opposite ones.
                               set_pen_texels(draw.record, texel(quad.corners[0][0]), texel(quad.corners[0][1]),
                                              texel(quad.corners[2][0]), texel(quad.corners[2][1]));
                               return add_pen_quad(draw, quad.texture[0], quad.texture[1], quad.texture[2],
                                                   quad.texture[3]);
                           });
}

Status draw_car_icon(HudDraw& draw, std::int32_t y) {
    const hr::SpriteRect block = sprite_rect(draw.record, icon_block);
    if (!draw.context.has_car) return draw_sprite_sized(draw, block, 14, y, block.w, block.h);
    const std::uint32_t car = draw.context.car;
    if (car > 7) return Error::bad_input(std::string(car_icon_past));
    // Odd cars use the right column, cars 4 to 7 start 44 texels lower, and the second pair of
    // each four is 21 lower still: car 6 is at (173, 169). The cell is drawn at the size of sprite
    // 0, not at its own 41 by 21.
    const hr::SpriteRect cell{car % 2 == 0 ? 173 : 214, (car < 4 ? 104 : 148) + ((car & 2) != 0 ? 21 : 0), 41, 21};
    return draw_sprite_sized(draw, cell, 14, y, block.w, block.h);
}

}  // namespace zelk::hud
