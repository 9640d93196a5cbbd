/*
 * Builds HUD polygons as screen vertices and passes each to the add callback: one quad for a
 * sprite, sixteen triangles for a disc, one quad for a gauge needle. The disc and the gauge take
 * their alpha from the sprite fields of the same record, and the gauge its texture divisor too, so
 * those must be set first. Both look up sines in steps of 4096 to a turn and leave their angle in
 * record.angle.
 */
#include "hud/shapes/hud_shapes.hpp"

#include <cmath>

#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::hud {
namespace {

using x87::Value;

constexpr std::size_t scale_at = 76, lower_offset = 77, upper_offset = 78, knee = 79, maximum = 80,
                      upper_divisor = 81, lower_divisor = 82, mode0_maximum = 83, value_at = 84;
enum Table { position_sine, position_cosine, texture_sine, texture_cosine };

float plain(double v) {
    return static_cast<float>(v);
}

draw_calls::ScreenVertex hud_vertex(float x, float y, std::uint32_t diffuse, float u, float v) {
    draw_calls::ScreenVertex out;
    out.x = x;
    out.y = y;
    out.diffuse = diffuse;
    out.specular = 0;
    out.u = u;
    out.v = v;
    return out;
}

}  // namespace

Status add_sprite_quad(const HudRecord& record, const AddPolygon& add) {
    const SpriteFields& s = record.sprite;
    const std::array<std::array<std::int32_t, 2>, 4> corners{{{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}}};
    const std::uint32_t colour = s.alpha << 24 | (s.colour & 0xFFFFFF);
    std::array<draw_calls::ScreenVertex, 4> vertices{};
    for (std::size_t k = 0; k < 4; ++k) {
        // Both divisions run in double and round to float once: texel 64 over 256 and 1 gives
        // 0.25.
        const auto texel = [&](std::int32_t t) { return plain(static_cast<double>(t) / s.divisor / s.second_divisor); };
        vertices[k] = hud_vertex(static_cast<float>(corners[k][0]), static_cast<float>(corners[k][1]), colour,
                                 texel(s.texture[k][0]), texel(s.texture[k][1]));
    }
    return add(vertices);
}

float disc_texcoord(const DiscFields& disc, float value, float base) {
    return ((((Value(value) * Value(disc.radius)) * Value(disc.texture_radius)) + Value(disc.offset) + Value(base)) /
            Value(disc.divisor))
        .f32();
}

Status draw_disc(HudRecord& record, engine_tables::Payload sines, const std::function<void(DiscFields&)>& fill,
                 const AddPolygon& add) {
    DiscFields& d = record.disc;
    // The fill runs before any disc field is read, since the turn and the vertices depend on it.
    if (fill) fill(d);
    const Value turned = Value(-(Value(d.turn) * Value(d.turn_a)).f64()) * Value(d.turn_b);
    const std::int32_t t = turned.i32();
    record.angle = t;
    for (std::uint32_t k = 0; k < 16; ++k) {
        const std::uint32_t rim = k * 256;
        // The rim points lie 256 steps apart. The mask also wraps a negative turn: t = -256 at k =
        // 0 gives step 3840.
        const std::uint32_t texture = (static_cast<std::uint32_t>(t) + rim) & 0xFFF;
        d.tables[position_sine][k + 1] = engine_tables::sine_entry(sines, rim);
        // Cosine is the sine a quarter turn, 1024 steps, further on; these indexes are not wrapped
        // and can reach 5119 for the texture.
        d.tables[position_cosine][k + 1] = engine_tables::sine_entry(sines, rim + 1024);
        d.tables[texture_sine][k + 1] = engine_tables::sine_entry(sines, texture);
        d.tables[texture_cosine][k + 1] = engine_tables::sine_entry(sines, texture + 1024);
    }
    const std::uint32_t diffuse = (record.sprite.alpha << 24) + 0xFFFFFF;
    for (std::uint32_t j = 1; j <= 16; ++j) {
        std::array<draw_calls::ScreenVertex, 3> triangle{};
        // As long as entry 0 keeps its initial zeros, the first vertex is the disc's centre; j =
        // 16 goes back to entry 1 to close the rim.
        const std::array<std::uint32_t, 3> entries{0, j, j == 16 ? 1 : j + 1};
        for (std::size_t n = 0; n < 3; ++n) {
            const std::uint32_t e = entries[n];
            const float x = (Value(d.cx) + Value(d.radius) * Value(d.tables[position_sine][e])).f32();
            const float y = (Value(d.cy) - Value(d.radius) * Value(d.tables[position_cosine][e])).f32();
            triangle[n] = hud_vertex(x, y, diffuse, disc_texcoord(d, d.tables[texture_sine][e], d.uc),
                                     disc_texcoord(d, -d.tables[texture_cosine][e], d.vc));
        }
        ZELK_TRY(add(triangle));
    }
    return ok();
}

GaugeFields rev_dial_curve() {
    // The project's values (nothing in the game's data gives a dial's curve): one straight
    // segment (mode 1) from 0 revs at no turn, the angle word being 2^28 a turn, so a thousand
    // revs make 2^28 / 12 and the divisor is 12,000 / 2^28; the needle stops at 9,000.
    constexpr float revs_per_turn = 12000.0f, turn = 268435456.0f, top_revs = 9000.0f;
    GaugeFields g;
    g.mode = 1;
    g.minimum = 0.0f;
    g.factor2 = 1.0f;
    g.factor3 = 1.0f;
    g.parameters[lower_offset] = 0.0f;
    g.parameters[upper_divisor] = revs_per_turn / turn;
    g.parameters[maximum] = top_revs;
    return g;
}

std::uint32_t gauge_table_step(std::int32_t angle) {
    // Sixteen times an angle of 2^28 a turn fills 32 bits, whose top 12 are the table step;
    // 0x80000 is half a step, for rounding. The angle is negated so that the needle turns
    // clockwise with y growing downwards: a quarter turn, 2^26, gives step 3072.
    return (0x80000u - 16u * static_cast<std::uint32_t>(angle)) >> 20;
}

Status draw_gauge(HudRecord& record, engine_tables::Payload sines, const GaugeStep& step, const AddPolygon& add) {
    GaugeFields& g = record.gauge;
    const auto word = [&](std::size_t n) { return n < step.words.size() ? step.words[n] : 0.0f; };
    g.cx = word(0);
    g.cy = word(1);
    float scale = word(2);
    // With the flag at 1 the scale moves to word 3, and word 2 becomes the centre's y unless
    // plain_flag is set.
    if (step.flag == 1) {
        scale = word(3);
        if (!step.plain_flag) g.cy = word(2);
    }
    g.parameters[scale_at] = scale;
    float value = x87::int_to_f32(step.value);
    g.parameters[value_at] = value;
    if (std::isnan(value) || value < g.minimum) value = g.minimum;
    const float top = g.mode != 0 ? g.parameters[maximum] : g.parameters[mode0_maximum];
    // The value was stored above before clamping; only the clamped one reaches the curve, and the
    // upper limit wins if the two cross.
    const float u = value < top ? value : top;
    const auto p = [&](std::size_t n) { return Value(g.parameters[n]); };
    Value t;
    // A mode other than 0 is one straight segment; mode 0 changes slope at the knee and measures
    // the upper part from there. On the rev dial 3,000 revs give 3000 x 2^28 / 12000 = 2^26.
    if (g.mode != 0)
        t = (Value(u) / p(upper_divisor) + p(lower_offset)) * Value(g.factor2) * Value(g.factor3);
    else if (u >= g.parameters[knee])
        t = ((Value(u) - p(knee)) / p(upper_divisor) + p(upper_offset)) * Value(g.factor2) * Value(g.factor3);
    else
        t = (Value(u) / p(lower_divisor) + p(lower_offset)) * Value(g.factor2) * Value(g.factor3);
    record.angle = t.i32();
    const std::uint32_t table = gauge_table_step(record.angle);
    const double s = engine_tables::sine_entry(sines, table), c = engine_tables::sine_entry(sines, table + 1024);

    const std::array<std::array<float, 2>, 4> corners{{{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}}};
    const std::uint32_t diffuse = record.sprite.alpha << 24 | 0xFFFFFF;
    const double f1 = record.sprite.divisor;
    std::array<draw_calls::ScreenVertex, 4> vertices{};
    for (std::size_t k = 0; k < 4; ++k) {
        const double x = corners[k][0], y = corners[k][1];
        // Corners are turned about (0, 0), then scaled, then moved to the centre; the texture pair
        // uses the unturned corner, so the picture turns with the quad.
        g.rotated_x = plain(x * c + y * s);
        g.rotated_y = plain(y * c - x * s);
        vertices[k] = hud_vertex(plain(g.rotated_x * static_cast<double>(scale) + g.cx),
                                 plain(g.rotated_y * static_cast<double>(scale) + g.cy), diffuse,
                                 plain((g.origin[0] + x) / f1), plain((g.origin[1] + y) / f1));
    }
    return add(vertices);
}

}  // namespace zelk::hud
