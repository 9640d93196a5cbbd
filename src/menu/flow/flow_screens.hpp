// The flows' full-screen pictures and waits: the intro screen before a championship (a spoken
// introduction over a picture, at least three seconds, cut short by a key), the wait screen of
// the A8 championship (a picture until a key), the one-frame refresh of the held picture, the
// leave question a key 1 opens, and the race's carried word taken back after a race.
#pragma once

#include <cstdint>

#include "menu/flow/flow_context.hpp"

namespace zelk::race {
struct LaunchContext;
}

namespace zelk::menu::flow {

inline constexpr std::uint32_t intro_speech = 10158;
inline constexpr std::uint32_t intro_least_ms = 3000;
inline constexpr std::uint32_t wait_slice_ms = 10;
inline constexpr std::uint32_t picture_not_shown = 0x80712345;
inline constexpr std::uint8_t leave_key = 1;

// Steps 11 and 12: each on a context of its own built from the given one; a refusal left pending
// there is their result.
StepResult intro_screen(FlowContext& flow);
StepResult wait_screen(FlowContext& flow);
// The picture screen with the first (or second) flow picture, then step 78.
StepResult show_flow_picture(FlowContext& flow, bool second);
// Step 79: the window's events taken; with the quit flag set nothing more; else the held picture
// washed to the window and the frame shown (a failed wash is refused with its text).
Status present_picture(FlowContext& flow);
// Step 80: the leave question (menu loop 30), or with the quit flag set the answer leave.
StepResult ask_to_leave(FlowContext& flow);

// After a race: `race_word` := the race's carried word, then the launch step PlayTune3.
Status play_tune_after_race(race::LaunchContext& context);

}  // namespace zelk::menu::flow
