// Any bytes as a stage's unpacked course file (srclvls\level01\cdat00c) loaded as the level load's
// course step loads it: the header's sections laid into the course tables, the lit faces reset,
// the records sorted by cell and the racing line walked from the start face along the faces'
// links into the best line. Loaded or refused, never a fault, and the walk ends within the faces.
#include <cstdint>

#include "../support/level_input.hpp"
#include "race/level/load_level.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    const fuzz::LevelInput input(folder, "srclvls/level01/cdat00c", data, size);
    (void)race::load_level(*input.session, *input.scene);
    return 0;
}
