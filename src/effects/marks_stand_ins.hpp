// STAND-IN until the effects frame, the windscreen game and the body-contact emitters land: the
// least of each step the marks call, under its final name. The effects clock is armed with zero
// times; the effects frame runs its first two passes; a quad is drawn unclipped; the windscreen game is left as it is; a
// contact handed to the body-contact emitters throws nothing.
#pragma once

#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "effects/particles/car_pass.hpp"
#include "effects/particles/ring_draw.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

namespace setup {
// STAND-IN until "Each race view runs its effects frame" lands: the clock armed with zero times
// (no elapsed milliseconds, the first frame's rate of 1e-6, no spin).
Status frame_clock(marks::MarksBlock& block);
// STAND-IN until "Each race view runs its effects frame" lands: the clock's tick of one effects
// frame, by the race loop's clock (milliseconds) while the running switch is 1: the milliseconds
// since the last tick (0 on the first, after a stop, or when the clock went back or leapt past a
// second), and the spin factor of the elapsed word's bits read as an f32, times 0.1.
void tick_frame_clock(marks::MarksBlock& block, std::uint32_t race_time);
}  // namespace setup

// STAND-IN until "Each race view runs its effects frame" lands: of the frame's passes only the
// first two, the car particle pass and the ribbons pass; the first error is the frame's.
Status run_effects_frame(Session& session, CarPassFrame& frame, const RingDraw& ring);

// STAND-IN until "Each race view runs its effects frame" lands: the quad fitted to the view is
// the quad as it stands (one view, no mirror): false, the quad block is to be drawn.
Result<bool> clip_quad(Session& session, draw_calls::DrawRecorder& recorder, std::uint32_t& fan_vertices);

// STAND-IN until "Cars' shadows and the windscreen" lands: the windscreen game's reset.
void pong(marks::MarksBlock& block, float screen_inset);

// STAND-IN until "Wheels throw dust, grit, dust clouds, spray, snow and contact ribbons by the
// surface under them" lands: nothing is thrown and the contact is left as it came.
Status emit_body_contact_particles(marks::MarksBlock& block, std::int32_t group, std::int32_t surface,
                                   WheelContact& contact, CarMarksC car);

}  // namespace zelk::effects
