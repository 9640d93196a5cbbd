// The developer window's process-wide counters of the ground search: every search, and every
// search that found a face under its point, counted only while the window is shown; and the race
// frame's last measured frame rate over 16 frames (0 until a race measures one).
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::debug {

std::atomic<std::uint32_t>& ground_searches();
std::atomic<std::uint32_t>& ground_found();
// One search, counted while the window is shown.
void count_ground_search(bool found);

std::atomic<float>& race_frame_rate();

}  // namespace zelk::debug
