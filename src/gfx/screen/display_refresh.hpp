// The display's refresh as the frame pacing is told of it by the screen's opening and the
// renderer's start.
#pragma once

#include <optional>

namespace zelk::shell {

// Records the display's refresh and the vsync state for the pacing, and logs
// "platform: the display refreshes ..." when they changed or were never logged.
void note_display_refresh(std::optional<double> refresh, bool vsync);

}  // namespace zelk::shell
