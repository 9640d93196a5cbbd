// The running switches the options and the advanced page set that no other record holds: replays
// and progress saved automatically. Process-wide; the menus write them, the race's end and the
// saves read them.
#pragma once

#include <atomic>

namespace zelk::settings {

struct RunningSettings {
    std::atomic<bool> auto_save_replays{false};
    std::atomic<bool> auto_save_progress{false};
};
RunningSettings& running_settings();

}  // namespace zelk::settings
