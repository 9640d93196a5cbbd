// A view's share of the data-parallel pool: how many threads its lists may be cut into runs for,
// from the pool's size, the threads already drawing, the draw-threads option and the switches.
// ZELK_CAR_PART at exactly "0" turns the sharing (and the car drawn aside) off.
#pragma once

#include <cstdint>
#include <optional>

#include "scene/workers/list_runs.hpp"

namespace zelk::scene::workers {

// ZELK_CAR_PART, read once: off only when it holds exactly "0".
bool car_part_switch();
bool car_part_on(const char* value);

// What the share is decided from.
struct ShareInput {
    std::optional<std::uint32_t> pool_threads;  // none: no pool
    std::uint32_t used = 1;                     // threads already drawing (the view's own)
    std::uint32_t draw_threads = 0;             // the option; 0 automatic
    bool mirror_beside_off = false;             // ZELK_MIRROR_BESIDE is exactly "0"
    std::uint32_t parallelism = 1;              // the machine's, capped at 4
    bool car_part = true;
    bool draw_serial = false;
    ScratchStore* store = nullptr;
};

// The frame's thread setting T: min(draw_threads, C) when set, else 1 with the beside switch
// off, else C.
std::uint32_t frame_threads(const ShareInput& input);

// The share, or none: the view's lists then drawn on its own thread in one pass.
std::optional<WorkerShare> worker_share(const ShareInput& input);

}  // namespace zelk::scene::workers
