// The 2D layer's frame lists as the hardware backends take them: the quads noted since the last
// frame and the pixel blocks they read, with the screen size they were noted for.
#pragma once

#include <atomic>
#include <cstdint>

#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gl_feed {

// Takes the quads and pixel blocks, leaving the 2D layer's lists empty; counts both.
WrittenLists take_written();
// Drops the quads (a whole-screen background replaces what they drew); the pixel blocks stay for
// the next frame.
void discard_written();

// Quads taken and pixel-block bytes taken over the run.
struct WrittenCounters {
    std::atomic<std::uint64_t> quads{0};
    std::atomic<std::uint64_t> block_bytes{0};
};
WrittenCounters& written_counters();

// The lists with their quads dropped when they were noted for another screen size, with the log
// line "render: {n} quads noted for a screen of {w} x {h}, drawn on one of {w} x {h}: dropped".
WrittenLists follow_screen_size(WrittenLists lists, std::uint32_t width, std::uint32_t height);

}  // namespace zelk::render::gl_feed
