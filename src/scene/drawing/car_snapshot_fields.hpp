// What car drawing reads of the cars' snapshots, taken from a snapshot table (the live one or a
// worker's plain copy).
#pragma once

#include <array>
#include <cstdint>

#include "scene/drawing/car_draw.hpp"
#include "zelk/base/memory/frame_cells.hpp"

namespace zelk::scene {

using SnapshotTableRef = ImageCRef<race::snapshot::table_size>;

// Car n's fields; an absent table and a car past the eight are refused with the snapshots' texts.
Result<CarSnapshotFields> car_snapshot_fields(SnapshotTableRef table, std::uint32_t car);

// The eight cars' fields, as CarDrawInputs::snapshots reads them.
Result<std::array<CarSnapshotFields, 8>> car_snapshot_table(SnapshotTableRef table);

}  // namespace zelk::scene
