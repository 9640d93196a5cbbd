/*
 * Draws a lens flare as textured quads strung along the line through the view's centre and the
 * light's screen point. `draw_lens_flare` reads the light from the marks settings, derives one
 * colour from its strength and its distance from the centre, and calls `draw_flare_part` for each
 * part. The parts share the flare records and the recorder's four-vertex fan, which each part
 * overwrites before it is drawn.
 */
#include "effects/flares/lens_flare.hpp"

#include <bit>

#include "draw_calls/states/states.hpp"
#include "effects/init_marks.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using x87::Value;

bool marks_handed(marks::MarksBlock& block) {
    return block.handover.read()->handed != 0;
}

// The flare's settling: the effects' texture, and depth writes noted as changed in this part.
void settle_flare_states(const EffectsPassView& pass) {
    settle_effects_texture(pass);
    draw_calls::DrawRecorder& r = pass.draw.recorder;
    draw_calls::states::set_state(r, r.states.values[draw_calls::state::depth_write], draw_calls::state::depth_write);
}

// Where along the flare line a part sits, and the colour every part takes.
struct FlareLineAt {
    Value dx, dy;  // the light's offset from the view's centre (screen y down)
    std::uint32_t colour = 0;
};

Status draw_flare_part(Session& session, const EffectsPassView& pass, const FlareLineAt& line, std::size_t p) {
    marks::MarksBlock& block = session.marks;
    const RingDraw& draw = pass.draw;
    // Where the part sits on the line: 0 is the centre, -1 the light itself, and positive values
    // lie on the far side. With the centre at 320 and the light 100 to its right, 0.5 gives x =
    // 270.
    const float t = std::bit_cast<float>(block.unit_words.read()->words[p]);
    const Value y_at = -line.dy * Value(t) + Value(draw.centre_y);
    const Value x_at = -line.dx * Value(t) + Value(draw.centre_x);
    const marks::FlareLine flare = *block.flare_line.read();
    const std::uint32_t c = flare.corners[p];
    if (c > 255) return Error::bad_input(std::string(flare_corner_past));
    const marks::FlareFactors factors = *block.flare_factors.read();
    const std::int32_t s = (Value(factors.size_factor) * Value(flare.sizes[p])).i32();
    if (!marks_handed(block)) return Error::bad_input(std::string(no_marks_settings));

    std::array<std::uint16_t, 8> texels{};
    {
        const auto cells = block.cells.read();
        for (std::size_t k = 0; k < 8; ++k) texels[k] = cells->corners[marks::corner_row_words * c + k];
    }
    const auto [u0, v0, u1, v1, u2, v2, u3, v3] = texels;
    marks::FlarePart part = *block.flare_part.read();
    const Value scale = part.texture_scale;
    const auto tex = [&](std::uint16_t a) { return (Value(std::int32_t{a}) * scale).f32(); };
    // The last two corners are swapped so that the texture points go round the quad in the same
    // order as `offsets` below.
    const std::array<std::array<float, 2>, 4> uv{{{tex(u0), tex(v0)}, {tex(u1), tex(v1)}, {tex(u3), tex(v3)}, {tex(u2), tex(v2)}}};
    // The ratio of the cell's v extent to its u extent, which keeps the image's proportions when
    // only the width is given.
    const float aspect = x87::int_quotient_f32(wrapped_extent(v0, v2), wrapped_extent(u1, u0));
    part.width = x87::int_to_f32(s);
    part.height = (Value(s) * Value(aspect)).f32();
    part.anchor_x = (Value(factors.anchor_x) * Value(part.width)).f32();
    part.anchor_y = (Value(factors.anchor_y) * Value(part.height)).f32();
    *block.flare_part.write() = part;
    const Value ax = part.anchor_x, ay = part.anchor_y, w = part.width, h = part.height;
    const std::array<std::array<float, 2>, 4> offsets{{{(-ax).f32(), (-ay).f32()},
                                                       {(w - ax).f32(), (-ay).f32()},
                                                       {(w - ax).f32(), (h - ay).f32()},
                                                       {(-ax).f32(), (h - ay).f32()}}};
    // The rotation is for table entry 0, an angle of zero, so the offsets keep their direction.
    const Value sn = engine_tables::sine_entry(draw.sines, 0);
    const Value cs = engine_tables::sine_entry(draw.sines, engine_tables::cosine_offset);
    const float z = (Value(part.depth_factor) * Value(block.view_close.read()->inverse_scale)).f32();
    {
        session::borrow_for_writing(draw.recorder.fan_borrow);
        // The hold ends with this block, before `draw_quad_block` is called.
        session::WriteHold hold(draw.recorder.fan_borrow);
        for (std::size_t k = 0; k < 4; ++k) {
            const Value ox = offsets[k][0], oy = offsets[k][1];
            draw_calls::ScreenVertex& v = draw.recorder.fan[k];
            v.x = ((cs * ox + sn * oy) + x_at).f32();
            v.y = ((sn * -ox + cs * oy) + y_at).f32();
            v.z = z;
            v.diffuse = line.colour;
            v.u = uv[k][0];
            v.v = uv[k][1];
        }
    }
    ++block.car_pass.write()->flare_count;
    return draw_quad_block(session, draw);
}

}  // namespace

Status draw_lens_flare(Session& session, const EffectsPassView& pass) {
    marks::MarksBlock& block = session.marks;
    if (!marks_handed(block)) return Error::bad_input(std::string(no_marks_settings));
    settle_flare_states(pass);
    auto* settings = ZELK_TRY(present_settings(block));
    std::int32_t strength = 0;
    float light_x = 0, light_y = 0;
    {
        const auto record = settings->read();
        strength = record->i32(ms::flare_strength);
        light_x = record->f32(ms::flare_x);
        light_y = record->f32(ms::flare_y);
    }
    // The texture and states above are settled even when there is no flare to draw.
    if (strength == 0) return ok();
    // Checks every part first, so a bad corner row fails before anything is drawn.
    for (std::uint32_t c : block.flare_line.read()->corners)
        if (c > 255) return Error::bad_input(std::string(flare_corner_past));

    const RingDraw& draw = pass.draw;
    const float dx = (Value(light_x) - Value(draw.centre_x)).f32();
    const float dy = (Value(light_y) - Value(draw.centre_y)).f32();
    const float distance = x87::sqrt(Value(dx) * Value(dx) + Value(dy) * Value(dy)).f32();
    {
        auto offsets = block.flare_offsets.write();
        offsets->dx = dx;
        // Negated because screen y runs down.
        offsets->minus_dy = -dy;
        offsets->distance = distance;
        auto line = block.flare_line.write();
        line->direction = {dx, -dy, 0.0f};
        normalise_vector(line->direction.data());
    }
    const marks::FlareFactors factors = *block.flare_factors.read();
    // Falls in a straight line with distance and stops at 0. With base 100 and slope 0.5, distance
    // 60 gives 70, and distance 300 gives -50, raised to 0.
    std::int32_t fade = (Value(factors.fade_base) - Value(distance) * Value(factors.fade_slope)).i32();
    if (fade < 0) fade = 0;
    // White, with bits 8 to 15 of fade x strength as alpha: 70 x 256 = 0x4600 gives 0x46FFFFFF.
    // Bits of the product above the sixteenth are lost in the shift.
    const std::uint32_t colour = (static_cast<std::uint32_t>(fade) * static_cast<std::uint32_t>(strength)) << 16 | 0x00FFFFFFu;
    const FlareLineAt line{dx, dy, colour};
    // Runs from the last part down to part 0, so the shared `flare_part` record ends with the
    // values of part 0.
    for (std::size_t p = marks::flare_parts; p-- > 0;) ZELK_TRY(draw_flare_part(session, pass, line, p));
    return ok();
}

}  // namespace zelk::effects
