// What the ring's sprites and ribbons draw with: the view's recorder (its shared states and the
// quad block, the recorder's fan buffer), the view transform, the view's fog table, the plain
// slot's centre, projection scale and fan vertex count, and the engine's sine table. Also the
// drawing steps the sprites and ribbons share: the fog word of a depth index, the screen
// projection of a view point, and the clipped quad's recording.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/matrix.hpp"
#include "effects/particles/car_marks.hpp"
#include "effects/weather/clip_quad.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

inline constexpr std::string_view fog_length_past = "a fog table length of 0 or past the table";

// The view's fog table as the marks read it: its borrow flag, its levels and their count.
struct FogLevels {
    session::BorrowFlag& borrow;
    std::span<const std::uint8_t> levels;
    const std::uint32_t& length;
};

// The texture every effects pass opens with: while the frame's texture switch is on, the view's
// effects texture (the ground-mask texture the sprite cells lie on) becomes the recorder's
// current one, whatever the scene drawn before left in force.
struct EffectsTexture {
    std::uint32_t texture_switch = 0;
    std::int32_t texture = draw_calls::no_texture;
};
void settle_effects_texture(draw_calls::DrawRecorder& recorder, const EffectsTexture& texture);

struct RingDraw {
    draw_calls::DrawRecorder& recorder;
    x87::Matrix4 view_matrix{};  // rows 0..2 the rotation, row 3 the place
    FogLevels fog;
    float centre_x = 0.0f, centre_y = 0.0f, scale = 0.0f;
    std::uint32_t& fan_vertices;
    engine_tables::Place sines;
    ViewRect rect{};  // the view's rectangle the quads are clipped to
    EffectsTexture texture{};
};

// A particle's fog alpha, the one body the ribbons and the ring sprites share: the fog table's
// length checked (1..4096, else fog_length_past), then (255 - byte k) << 24 with
// k = depth >> 13 (0 for a depth of 0 or less) held to the table.
Result<std::uint32_t> fog_alpha(const FogLevels& fog, std::int32_t depth);
// fog_length_past for a count of 0 or past the levels.
Status check_fog_length(const FogLevels& fog);

// (k, sx, sy): k = scale / z, sx = x k + centre x, sy = centre y - y k.
std::array<double, 3> screen_point(const RingDraw& draw, const std::array<float, 3>& view_point);

// The quad block fitted to the view (an error passes up; nothing left: Ok), then drawn as one fan
// of the plain slot's vertex count, which goes back to 4.
Status draw_quad_block(Session& session, const RingDraw& draw);

}  // namespace zelk::effects
