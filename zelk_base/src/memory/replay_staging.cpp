/*
 * Makes a new ReplayStaging from empty braces and returns it by value.
 */
#include "zelk/base/memory/replay_staging.hpp"

namespace zelk::session {

ReplayStaging new_replay_staging() {
    return ReplayStaging{};
}

}  // namespace zelk::session
