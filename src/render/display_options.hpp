// The display options a race takes as it starts: the views' draw threads, the HUD's box, the
// layout of three or four views and the pad's pictures in the quit question. The options state
// applies and gathers them here; process-wide atomics.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render {

struct DisplayOptions {
    std::atomic<std::uint32_t> draw_threads{0};  // 0 automatic, else 1 up to the pool's threads
    std::atomic<std::uint32_t> hud_box{0};       // 0 full, 1 4:3, 2 16:9, 3 21:9
    std::atomic<std::uint32_t> split_layout{0};
    std::atomic<std::uint8_t> quit_pictures{1};
};
DisplayOptions& display_options();

}  // namespace zelk::render
