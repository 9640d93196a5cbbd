// The BlocksStore's init function. Its word layout (the car handles, the view marks, the stage
// codes and the settings words) belongs with the block store's readers; until those are built
// the store starts as zero words.
#include <algorithm>

#include "zelk/base/memory/blocks.hpp"

namespace zelk::blocks {

void BlocksStore::init(std::span<std::uint8_t> payload) {
    std::fill(payload.begin(), payload.end(), std::uint8_t{0});
}

}  // namespace zelk::blocks
