// The windscreen game: a ball bounces in a court on the windscreen plane, player 1's car moves the
// bat along the court's y, every return makes the ball faster, and the returns and the best game
// are shown as digits of lit cells. It runs inside the flakes frame when the cheat and the game
// switch are on. The ball's arithmetic rounds in the thread's mode; the bat's is plain f32.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/windscreen/shadow_view.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

inline constexpr std::string_view player_one_car = "player 1's car";
inline constexpr std::string_view digit_past_table = "a digit past the digit table";
// The word of a car block the bat follows: the car's steering angle (i32).
inline constexpr std::size_t pong_control_word = 1420;

// Ball and bat back at their start places, 5 steps a frame, no returns.
void pong(marks::PongState& state);
// One white box on the windscreen plane: first size, second size, plane y, plane x.
void draw_pong_box(const ShadowView& view, marks::MarksBlock& block, marks::PongState& state, double first,
                   double second, double y, double x);
// Digit d as lit cells at the pen, which then moves 64 on.
Status pong_digit(const ShadowView& view, marks::MarksBlock& block, marks::PongState& state, std::uint32_t d);

// The bat moved 32 by the sign of the control word, held in the court, and put back when it
// would enter the ball's box.
void move_bat(marks::PongState& state, std::int32_t control);
// The frame's ball steps with their returns and bounces.
void step_ball(marks::PongState& state, float ball_speed);

// The game's frame: nothing unless bit 15 of the cheat bits and the game switch are on.
Status run_pong(Session& session, const ShadowView& view);

}  // namespace zelk::effects
