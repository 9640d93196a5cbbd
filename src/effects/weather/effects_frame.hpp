// The weather and particle pass of one drawn view of the race: the ground-mask swap, the effects
// clock, the shared states of the see-through effects, the rain, the snow and then the particle
// passes in their fixed order (cars' particles, ribbons, lens flare, mark slots, particles), the
// stage check and depth testing back on. The first refusal ends the frame with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "effects/run_shapes.hpp"
#include "effects/weather/clip_quad.hpp"
#include "effects/weather/swap_mask.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk {
struct Session;
}
namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

inline constexpr std::string_view rain_view_past = "a rain view entry past the five";

// What the frame draws into and reads of the drawn view: the recorder (its shared states and
// quad block), the fan's vertex count, the view's rectangle, focal value, centre and far value,
// the view matrix and ambient colour, the game clock reading of the turn, the placement matrix
// the snow's lamp follows, the texture switch, the ground-mask texture and the profiler's timer.
struct EffectsView {
    draw_calls::DrawRecorder& recorder;
    std::uint32_t& fan_vertices;
    ViewRect rect{};
    float focal = 0, centre_x = 0, centre_y = 0, far_value = 1.0f;
    x87::Matrix4 view_matrix{};
    std::uint32_t ambient = 0;  // 0x00RRGGBB
    std::int32_t game_clock = 0;
    x87::Matrix4 placement{};
    std::uint32_t texture_switch = 1;
    MaskTexture mask{};
    ShapeTimer timer{};
};

// The particle passes the frame runs after the snow, each Ok or its refusal.
struct ParticlePasses {
    std::function<Status()> cars_particles, ribbons, lens_flare, mark_slots, particles;
};

Status run_effects_frame(Session& session, const EffectsView& view, const ParticlePasses& passes);

}  // namespace zelk::effects
