// The frame dump of headless runs: once the frames shown reach the count ZELK_FRAMES asked for,
// the screen picture's bytes go to zelk_frame.raw in the current folder and the quit switch ends
// the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/screen/screen.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

inline constexpr std::string_view frame_dump_name = "zelk_frame.raw";

// Called under the screen record's lock after the frames-shown count became `shown`; gives
// whether the frame was dumped (and the quit switch set). A failed write is ignored.
bool dump_frame_if_due(LoopHandles& handles, const ScreenRecord& record, std::uint64_t shown);

// The bytes of the screen picture's pooled block as they lie in it, with no header.
std::span<const std::uint8_t> screen_picture_bytes(const ScreenRecord& record);

}  // namespace zelk::shell
