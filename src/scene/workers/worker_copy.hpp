// The worker copy of a frame: what the drawing slots on the pool read instead of the live cells,
// made once a frame on the game thread before any slot starts. Small records are copied whole;
// the car blocks are held by a counted shared reference, so that a write on the game thread
// while the slots draw copies the block first and the slots go on reading the frame's state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/owner_cell.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk {
struct Session;
}

namespace zelk::scene::workers {

struct WorkerCopy {
    race::ViewRecord view_cell;
    std::uint32_t split_mode = 0;  // the race settings' two-view layout: 0 none, 1 beside, 2 above
    std::uint8_t more_than_two_views = 0;
    std::uint32_t stage_bar = 0;
    // The car snapshots when present; while absent only the absence byte of the first record.
    race::SnapshotTable snapshots;
    Image<race::camera_record_size> camera;
    race::ViewTransforms transforms;
    Image<blocks::BlocksStore::size> store;  // the blocks store as the frame began
    Shared<blocks::CarBlocks> cars;
};

// Takes the shared borrows of the cells it reads, in order; a cell borrowed for writing is the
// fatal borrow error. A car block store not built yet is built first.
std::unique_ptr<WorkerCopy> make_worker_copy(Session& session);

// Drops a copy's counted references: the first, and the second when given; a payload whose
// count reaches zero is freed.
// Used by: nothing (a worker copy's "dropping it frees the blocks and drops the references"; its
// members' own destructors do that when the copy goes).
template <typename A, typename B = A>
void release_shared_pair(Shared<A>& first, Shared<B>* second = nullptr) {
    first = Shared<A>();
    if (second != nullptr) *second = Shared<B>();
}

}  // namespace zelk::scene::workers
