// Any bytes as a stage's unpacked course file (srclvls\level01\cdat00c) loaded as the level load's
// course step loads it: the header's sections laid into the course tables, the lit faces reset,
// the records sorted by cell and the racing line walked from the start face along the faces'
// links into the best line; then the load's closing steps over it (normals, checkpoints, pace
// notes, overlay). Loaded or refused, never a fault, and every walk ends within the faces.
#include <cstdint>

#include "../support/level_input.hpp"
#include "race/closing/norms.hpp"
#include "race/level/load_level.hpp"
#include "race/level/loadlevel_init.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    const fuzz::LevelInput input(folder, "srclvls/level01/cdat00c", data, size);
    if (!race::load_level(*input.session, *input.scene).ok()) return 0;
    // The closing steps over what the course gave: the faces' normals, the checkpoints, the pace
    // notes read from the line faces' note bytes and the overlay.
    race::LoadProgress progress{0, 100, 0};
    race::LevelLoad load{*input.session, *input.scene, progress, nullptr, {}, {}, {}, {}, {}};
    (void)race::norms(load);
    return 0;
}
