/*
 * Stores the pen in the HUD record and turns it into polygons for the batch. A sprite's rectangle
 * becomes the pen's texel corners, add_pen_quad combines these with the stored colour, alpha and
 * divisors, and the resulting vertices pass through the shared scratch to add_polygon. Since the
 * quad takes its values from the record when it is added, the setters have to run before it; a
 * later change does not reach quads already built.
 */
#include "hud/elements/pen.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "hud/shapes/hud_shapes.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

constexpr std::int32_t fixed_one = 65536;

}  // namespace

std::int32_t round_even(double value) {
    if (std::isnan(value)) return 0;
    // Ties go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The limits are
    // tested before the cast, because casting a double outside the i32 range is undefined.
    const double r = std::nearbyint(value);
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

void set_pen_kind(race::HudRecord& record, std::int32_t kind) {
    record.set_i32(hr::pen_kind, kind);
}
void set_pen_colour(race::HudRecord& record, std::int32_t colour) {
    record.set_i32(hr::pen_colour, colour);
}
void set_pen_alpha(race::HudRecord& record, std::int32_t alpha) {
    record.set_i32(hr::pen_alpha, alpha);
}
void set_placement(race::HudRecord& record, std::uint32_t mode) {
    record.set_u32(hr::placement_mode, mode);
}
// Changing the default as well means a later restore_placement returns to this mode, whereas a
// mode set by set_placement is undone by it.
void set_placement_both(race::HudRecord& record, std::uint32_t mode) {
    record.set_u32(hr::placement_mode, mode);
    record.set_u32(hr::default_placement, mode);
}
void restore_placement(race::HudRecord& record) {
    record.set_u32(hr::placement_mode, record.u32(hr::default_placement));
}

void set_pen_texels(race::HudRecord& record, std::int32_t u0, std::int32_t v0, std::int32_t u1, std::int32_t v1) {
    const std::int32_t corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (std::size_t k = 0; k < 4; ++k) {
        // The product is formed unsigned, so a negative texel does not rely on signed overflow: -1
        // becomes 0xFFFF0000, which reads back as -65536.
        record.set_i32(hr::pen_texels + 8 * k, static_cast<std::int32_t>(static_cast<std::uint32_t>(corners[k][0]) * fixed_one));
        record.set_i32(hr::pen_texels + 8 * k + 4,
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(corners[k][1]) * fixed_one));
    }
}

// All four corners share one texel, so the quad is sampled at a single point and shows no pattern.
void set_solid_texel(race::HudRecord& record) {
    set_pen_texels(record, solid_u, solid_v, solid_u, solid_v);
}

// The index has to be below sprite_count; draw_sprite tests that before it calls this.
hr::SpriteRect sprite_rect(const race::HudRecord& record, std::uint32_t index) {
    const std::size_t at = hr::sprites + index * hr::sprite_size;
    return {record.i32(at), record.i32(at + 4), record.i32(at + 8), record.i32(at + 12)};
}

// The inner block ends the write access to the scratch before add_polygon runs, as that call
// receives the same context.
Status add_scratch_polygon(HudDraw& draw, std::span<const draw_calls::ScreenVertex> vertices) {
    {
        auto scratch = draw.context.scratch->write();
        for (std::size_t k = 0; k < vertices.size() && k < polygon_room; ++k) {
            draw_calls::ScreenVertex& v = (*scratch)[k];
            v.x = vertices[k].x;
            v.y = vertices[k].y;
            v.diffuse = vertices[k].diffuse;
            v.specular = vertices[k].specular;
            v.u = vertices[k].u;
            v.v = vertices[k].v;
        }
    }
    draw.context.polygon->write()->vertex_count = static_cast<std::uint32_t>(vertices.size());
    return add_polygon(draw.state, draw.record, draw.context);
}

Status add_pen_quad(HudDraw& draw, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    race::HudRecord& r = draw.record;
    r.set_i32(hr::pen_corners, x0);
    r.set_i32(hr::pen_corners + 4, y0);
    r.set_i32(hr::pen_corners + 8, x1);
    r.set_i32(hr::pen_corners + 12, y1);
    HudRecord shape;
    SpriteFields& s = shape.sprite;
    s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
    s.alpha = r.u32(hr::pen_alpha);
    s.colour = r.u32(hr::pen_colour);
    for (std::size_t k = 0; k < 4; ++k) {
        s.texture[k][0] = r.i32(hr::pen_texels + 8 * k);
        s.texture[k][1] = r.i32(hr::pen_texels + 8 * k + 4);
    }
    s.divisor = r.f32(hr::texel_divisors);
    s.second_divisor = r.f32(hr::texel_divisors + 4);
    return add_sprite_quad(shape, [&](std::span<const draw_calls::ScreenVertex> v) { return add_scratch_polygon(draw, v); });
}

Status draw_sprite_sized(HudDraw& draw, const hr::SpriteRect& sprite, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h) {
    // A negative size puts the second texel corner before the first, which mirrors the image: u 40
    // with w -16 runs from 40 to 24, while draw_sprite still covers 16 units on screen.
    set_pen_texels(draw.record, sprite.u, sprite.v, sprite.u + sprite.w, sprite.v + sprite.h);
    return add_pen_quad(draw, x, y, x + std::abs(w), y + std::abs(h));
}

Status draw_sprite(HudDraw& draw, std::uint32_t index, std::int32_t x, std::int32_t y) {
    if (index >= hr::sprite_count) return Error::bad_input(std::string(sprite_past_table));
    const hr::SpriteRect sprite = sprite_rect(draw.record, index);
    return draw_sprite_sized(draw, sprite, x, y, sprite.w, sprite.h);
}

}  // namespace zelk::hud
