/*
 * Supplies the drawing steps shared by ring particles: texture choice, fog lookup, projection and
 * the clipped quad. Callers fill the recorder's fan before asking for the quad to be drawn.
 */
#include "effects/particles/ring_draw.hpp"

#include <algorithm>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

using x87::Value;

void settle_effects_texture(draw_calls::DrawRecorder& recorder, const EffectsTexture& texture) {
    draw_calls::states::set_texture_if_on(recorder, texture.texture_switch, texture.texture);
}

Status check_fog_length(const FogLevels& fog) {
    session::borrow_for_reading(fog.borrow);
    session::ReadHold hold(fog.borrow);
    // A length of 0 would make length - 1 wrap in the lookup below.
    if (fog.length == 0 || fog.length > fog.levels.size()) return Error::bad_input(std::string(fog_length_past));
    return ok();
}

Result<std::uint32_t> fog_alpha(const FogLevels& fog, std::int32_t depth) {
    ZELK_TRY(check_fog_length(fog));
    session::borrow_for_reading(fog.borrow);
    session::ReadHold hold(fog.borrow);
    // Depths of 0 or less use the first level and far ones the last. A depth of 40000 picks level
    // 4; if that holds 55, the top byte becomes 200.
    const std::uint32_t k = std::min(depth <= 0 ? 0u : static_cast<std::uint32_t>(depth) >> 13, fog.length - 1);
    return static_cast<std::uint32_t>(255 - fog.levels[k]) << 24;
}

std::array<double, 3> screen_point(const RingDraw& draw, const std::array<float, 3>& p) {
    // Divides by the depth, so callers must keep points at depth 0 out.
    const Value k = Value(draw.scale) / Value(p[2]);
    return {k.f64(), (Value(p[0]) * k + Value(draw.centre_x)).f64(), (Value(draw.centre_y) - Value(p[1]) * k).f64()};
}

Status draw_quad_block(Session& session, const RingDraw& draw) {
    if (ZELK_TRY(clip_quad(session.marks, draw.recorder, draw.rect, draw.fan_vertices))) return ok();
    draw_calls::fans::draw_fan_unclipped(draw.recorder, true, draw.fan_vertices);
    // Put back to four so that the next quad starts with its full corner count.
    draw.fan_vertices = 4;
    return ok();
}

}  // namespace zelk::effects
