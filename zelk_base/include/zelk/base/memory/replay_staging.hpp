// The replay staging record of the Session: built on its first lock (LazyLocked), used by
// replay play-back and the camera choice.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/base/memory/image.hpp"

namespace zelk {

struct ReplayStaging {
    static constexpr std::int64_t nothing_staged = -1;
    std::vector<std::uint32_t> words;
    Image<3200> area;
    std::int64_t staged = nothing_staged;
};

namespace session {
// The record as the first lock builds it: no words, a zero area, nothing staged.
ReplayStaging new_replay_staging();
}  // namespace session

}  // namespace zelk
