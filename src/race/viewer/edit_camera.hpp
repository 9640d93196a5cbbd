// Stepping the camera of the selected button of the current block through the 47 cameras (past
// those the names table marks as skipped) and carrying a changed table byte over its run: the
// following blocks that showed the same camera as the changed one did.
#pragma once

#include <cstdint>
#include <string_view>

#include "race/viewer/camera_table.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::edit_camera {

inline constexpr std::uint32_t camera_count = 47;
inline constexpr std::uint16_t skipped_name_a = 449, skipped_name_b = 450;
inline constexpr std::string_view every_camera_skipped = "every camera is skipped: the original goes round for ever";
inline constexpr std::string_view run_past_table = "the camera's run goes past the replay's table";

using viewer::CameraKindOf;

// Forwards for a direction of 1 or more, else backwards; nothing at the replay's end. The skip
// rule holds unless the header's sound-state word is 1 and car 1's model lies outside 23..32. A
// failed run puts the byte back.
Status step_camera(replay_v2::ReplayCell& cell, std::int32_t direction, const CameraKindOf& camera_kind);

// Copies byte i's value over its run: the bytes i + 8, i + 16, ... that still hold `previous`,
// measured from the current block and ending at the last recorded block.
Status extend_camera_run(replay_v2::ReplayCell& cell, std::int64_t byte_index, std::uint8_t previous);

}  // namespace zelk::race::edit_camera
