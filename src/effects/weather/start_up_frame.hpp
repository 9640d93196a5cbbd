// The race start-up's one effects frame, run before any view is drawn: the whole screen is its
// view, the identity its camera, and a recorder of its own takes what it draws (nothing of it is
// shown). The mask is swapped, the effects clock runs on the race's clock and the passes run once.
#pragma once

#include <cstdint>

#include "effects/particles/car_pass.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}
namespace zelk::gfx {
struct GfxOwner;
}
namespace zelk::scene {
struct TextureSlots;
}
namespace zelk::sound {
struct StageSounds;
}

namespace zelk::effects {

// `angle` is the scene's angle search the car pass turns the view's heading with; the bursts'
// cues go to `stage_sounds`.
Status start_up_frame(Session& session, gfx::GfxOwner& store, scene::TextureSlots& slots, std::int32_t game_clock,
                      const AngleService& angle, sound::StageSounds& stage_sounds);

}  // namespace zelk::effects
