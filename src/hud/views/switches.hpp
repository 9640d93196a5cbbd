// The switches that steer how the views of a frame are drawn, each read from the environment once
// a process, and the draw thread count: the processor count, at most 4 (1 when unknown).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hud/frame/frame_owner.hpp"
#include "scene/workers/worker_share.hpp"

namespace zelk::race {

// A switch that is on when set, whatever its value; and one that is off only when exactly "0".
bool switch_set(const char* value);
bool switch_not_zero(const char* value);

std::uint32_t draw_thread_count();

// The environment's switches and the draw thread count, read once; the display options' draw
// threads and split layout as given.
ViewSettings view_settings(std::uint32_t draw_threads, std::uint32_t split_layout);

// What a view's share of the data-parallel pool is decided from: the pool's size (none without
// workers), one thread in use, the settings' draw threads, switches and draw thread count; no
// scratches yet.
scene::workers::ShareInput share_input(const ViewSettings& settings);

}  // namespace zelk::race
