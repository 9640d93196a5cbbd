// STAND-IN until the windscreen game, the lens flare, the mark slots and the particle bursts
// land: the least of each step the marks call, under its final name. The windscreen game is left
// as it is; the lens flare, the mark slots and the bursts draw nothing.
#pragma once

#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "effects/particles/car_pass.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// STAND-IN until "Cars' shadows and the windscreen" lands: the windscreen game's reset.
void pong(marks::MarksBlock& block, float screen_inset);

// STAND-IN until the lens flare, the mark slots and the particle bursts land: the effects frame's
// third, fourth and fifth particle passes, which draw nothing.
Status draw_lens_flare(Session& session);
Status draw_mark_slots(Session& session);
Status run_particles(Session& session);

}  // namespace zelk::effects
