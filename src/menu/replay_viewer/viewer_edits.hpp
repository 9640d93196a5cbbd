// The viewer's actions on the open replay: moves and steps of the position, the two marks, the
// plays, the cut, copy and paste of the marked part of the per-second tables with their one-step
// undo, the viewer bytes (speed, shown car, HUD switches) carried forward from the current second,
// and camera editing. What the replay code does for them (a seek, a play, a camera step, the slot
// screens, a capture) comes in through `ViewerCalls`.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "menu/replay_viewer/viewer_commands.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::string_view cut_outside = "a cut outside the replay's table";
inline constexpr std::string_view marks_outside = "marks outside the replay's table";
inline constexpr std::string_view paste_past_end =
    "a paste past the replay's end: the original moves memory by a negative count";
inline constexpr std::uint8_t action_none = 22, action_stay = 23;
inline constexpr std::size_t viewer_byte_speed = 4, viewer_byte_shown = 5, viewer_byte_hud_1 = 2;

struct ViewerCalls {
    // Play-back moved to (second, step).
    std::function<Status(std::uint32_t second, std::uint32_t step)> go_to;
    // After a cut, paste or undo: the position held in the replay, the marks over all of it and
    // play-back moved to the block's start.
    std::function<Status()> reset_after_edit;
    // Plays from (second, step) to the end second: Ok(true) when the player stopped it.
    std::function<Result<bool>(std::uint32_t second, std::uint32_t step, std::uint32_t end)> play_part;
    // The edited camera of the current second stepped by -1 or +1.
    std::function<Status(std::int32_t direction)> step_camera;
    // Whether the replay lets the shown car or layout change, and the next value it allows.
    std::function<bool()> can_change_car;
    std::function<std::uint8_t(std::uint8_t current)> next_layout;
    // Another replay chosen on the slot screen: Ok(true) when the viewer is to leave after this turn.
    std::function<Result<bool>()> open_another;
    // Saved, into the replay's own slot when `in_own_slot`: Ok(true) when it was written.
    std::function<Result<bool>(bool in_own_slot)> save;
    // The marked part captured at the frame period in milliseconds.
    std::function<Status(std::uint32_t period)> capture;
};

// What an action asks of the screen beyond the replay.
struct ViewerAsks {
    bool picture = false;  // a picture of the next frame
    bool leave = false;    // leave after this turn
};

// Carries out one action: Ok(action_stay), or the action's error.
Result<std::uint8_t> act(race::replay_v2::ReplayCell& cell, const ViewerCalls& calls, ViewerAsks& asks,
                         const ViewerAction& action);

}  // namespace zelk::menu::replay_viewer
